#include "platform/systeemvak.h"

#include "platform/vooraf.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// Plain messages, not the bus's interface object, so any thread may ask.
bool statusNotifierHost() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage heeft = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    heeft << watcher;
    const QDBusMessage eigenaar = bus.call(heeft, QDBus::Block, 1'000);
    if (eigenaar.type() != QDBusMessage::ReplyMessage || eigenaar.arguments().isEmpty() ||
        !eigenaar.arguments().constFirst().toBool())
        return false;
    QDBusMessage vraag = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
    vraag << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage antwoord = bus.call(vraag, QDBus::Block, 1'000);
    if (antwoord.type() != QDBusMessage::ReplyMessage || antwoord.arguments().isEmpty()) return false;
    return antwoord.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool xTrayManager() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    // The manager of the screen the display names (":0.1" is screen 1), as Qt looks for it.
    int scherm = 0;
    char* gastheer = nullptr;
    int weergave = 0;
    if (xcb_parse_display(nullptr, &gastheer, &weergave, &scherm) == 0) scherm = 0;
    std::free(gastheer);
    const QByteArray naam = "_NET_SYSTEM_TRAY_S" + QByteArray::number(scherm);
    xcb_intern_atom_reply_t* atoom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, true, quint16(naam.size()), naam.constData()), nullptr);
    if (!atoom) return false;
    const xcb_atom_t a = atoom->atom;
    std::free(atoom);
    if (a == XCB_ATOM_NONE) return false; // never named on this server: nobody owns it
    xcb_get_selection_owner_reply_t* eigenaar =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    if (!eigenaar) return false;
    const bool er = eigenaar->owner != XCB_WINDOW_NONE;
    std::free(eigenaar);
    return er;
}

} // namespace

bool trayHostGezien() {
    if (const std::optional<bool> vooraf = TrayHostVooraf::antwoord()) return *vooraf;
    return vraagTrayHost();
}

bool vraagTrayHost() {
    return statusNotifierHost() || xTrayManager();
}
