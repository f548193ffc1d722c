#include "platform/schermen.h"

#include "platform/coords.h"

#include <QGuiApplication>
#include <QScreen>

QRectF Scherm::qtFrame(qreal hoofdHoogte) const {
    return Coords::naarQt(frame, hoofdHoogte);
}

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
    QList<Scherm> uit;
    for (QScreen* s : qt) {
        Scherm scherm;
        scherm.frame = Coords::vanQt(QRectF(s->geometry()), h);
        scherm.zicht = Coords::vanQt(QRectF(s->availableGeometry()), h);
        scherm.schaal = s->devicePixelRatio();
        scherm.naam = s->name();
        scherm.qt = s;
        uit.append(scherm);
    }
    return uit;
}

} // namespace Schermen
