#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

class QScreen;

// One screen as a value: frame and visible frame in global points (origin at
// the bottom-left of the primary screen, y upwards), the scale factor and the
// screen's name (its number). `qt` is the Qt screen it was read from, if any.
struct Scherm {
    QRectF frame;
    QRectF zicht;
    qreal schaal = 1.0;
    QString naam;
    QPointer<QScreen> qt;

    // The frame in Qt's global coordinates.
    QRectF qtFrame(qreal hoofdHoogte) const;
};

namespace Schermen {

// The screens as Qt reports them, the primary screen first.
QList<Scherm> lijst();
// The height of the primary screen in points, 0 without screens.
qreal hoofdHoogte();

} // namespace Schermen
