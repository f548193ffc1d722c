#include "platform/schermen.h"

#include "platform/coords.h"
#include "platform/xatoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

QRectF Scherm::qtFrame(qreal hoofdHoogte) const {
    return Coords::naarQt(frame, hoofdHoogte);
}

namespace {

// A CARDINAL property of the root window, as many values as it holds.
QList<quint32> wortelGetallen(xcb_connection_t* c, xcb_window_t wortel, const char* naam) {
    QList<quint32> uit;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, wortel, xAtoom(c, naam), XCB_ATOM_CARDINAL, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto* waarden = static_cast<const quint32*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            uit.append(waarden[i]);
    }
    free(r);
    return uit;
}

// The window manager's work area of the current desktop (_NET_WORKAREA), in
// X pixels: the screen less what the desktop's panels keep for themselves.
// Qt leaves it out of a screen's available geometry when there are several
// monitors, as one rectangle cannot say which monitor a panel is on.
std::optional<QRect> werkruimte() {
    // Only on the X server itself: the offscreen platform answers the X11 interface without a connection.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QList<quint32> gebieden = wortelGetallen(c, wortel, "_NET_WORKAREA");
    const QList<quint32> bureau = wortelGetallen(c, wortel, "_NET_CURRENT_DESKTOP");
    qsizetype i = bureau.isEmpty() ? 0 : qsizetype(bureau.first()) * 4;
    if (i + 4 > gebieden.size()) i = 0;
    if (gebieden.size() < 4) return std::nullopt;
    return QRect(int(gebieden[i]), int(gebieden[i + 1]), int(gebieden[i + 2]), int(gebieden[i + 3]));
}

// What of the screen the panels leave free, in Qt's coordinates: Qt's own
// answer, narrowed by the work area where that leaves part of this screen.
QRect vrij(QScreen* s, const std::optional<QRect>& werk) {
    const QRect qt = s->availableGeometry();
    if (!werk) return qt;
    // A screen's origin is the same in X pixels and Qt's coordinates; its size is divided by the scale.
    const QRect g = s->geometry();
    const qreal schaal = s->devicePixelRatio();
    const QRect inPixels(g.topLeft(), (QSizeF(g.size()) * schaal).toSize());
    const QRect deel = inPixels & *werk;
    if (deel.isEmpty()) return qt;
    const QPointF links = g.topLeft() + QPointF(deel.topLeft() - g.topLeft()) / schaal;
    const QRect inQt = QRectF(links, QSizeF(deel.size()) / schaal).toRect();
    return qt & inQt;
}

} // namespace

namespace Schermen {

qreal hoofdHoogte() {
    QScreen* hoofd = QGuiApplication::primaryScreen();
    return hoofd ? hoofd->geometry().height() : 0;
}

QList<Scherm> lijst() {
    QList<QScreen*> qt = QGuiApplication::screens();
    QScreen* hoofd = QGuiApplication::primaryScreen();
    if (hoofd && qt.removeOne(hoofd)) qt.prepend(hoofd);

    const qreal h = hoofdHoogte();
    const std::optional<QRect> werk = werkruimte();
    QList<Scherm> uit;
    for (QScreen* s : qt) {
        Scherm scherm;
        scherm.frame = Coords::vanQt(QRectF(s->geometry()), h);
        scherm.zicht = Coords::vanQt(QRectF(vrij(s, werk)), h);
        scherm.schaal = s->devicePixelRatio();
        scherm.naam = s->name();
        scherm.qt = s;
        uit.append(scherm);
    }
    return uit;
}

} // namespace Schermen
