#pragma once

#include <QPointF>
#include <QRectF>

// Brimvel reasons in points with the origin at the bottom-left corner of the
// primary screen and y growing upwards; a drawing surface has its origin at the
// bottom-left of its own screen. Qt puts the origin at the top left with y
// growing downwards. These functions are the only place where y is flipped.
namespace Coords {

// Global points: `hoofdHoogte` is the height of the primary screen.
QPointF naarQt(QPointF p, qreal hoofdHoogte);
QPointF vanQt(QPointF p, qreal hoofdHoogte);
QRectF naarQt(const QRectF& r, qreal hoofdHoogte);
QRectF vanQt(const QRectF& r, qreal hoofdHoogte);

// Points of a surface `hoogte` high, relative to its own corner.
inline QPointF vlakVanQt(QPointF p, qreal hoogte) {
    return {p.x(), hoogte - p.y()};
}
inline QPointF vlakNaarQt(QPointF p, qreal hoogte) {
    return {p.x(), hoogte - p.y()};
}
QRectF vlakNaarQt(const QRectF& r, qreal hoogte);

} // namespace Coords
