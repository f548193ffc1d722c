/*
 * Converts between y-up coordinates and Qt's y-down ones by subtracting y from a height; the same
 * flip serves for both directions.
 */
#include "platform/coords.h"

namespace Coords {

QPointF naarQt(QPointF p, qreal hoofdHoogte) {
    return {p.x(), hoofdHoogte - p.y()};
}
QPointF vanQt(QPointF p, qreal hoofdHoogte) {
    return {p.x(), hoofdHoogte - p.y()};
}

// The top edge in Qt is the height minus the rect's top in y-up; for example, height 1080 with y
// 100 and height 50 gives 930.
QRectF naarQt(const QRectF& r, qreal hoofdHoogte) {
    const QRectF n = r.normalized();
    return {n.x(), hoofdHoogte - n.y() - n.height(), n.width(), n.height()};
}

QRectF vanQt(const QRectF& r, qreal hoofdHoogte) {
    // The flip is its own inverse.
    return naarQt(r, hoofdHoogte);
}

QRectF vlakNaarQt(const QRectF& r, qreal hoogte) {
    return naarQt(r, hoogte);
}

} // namespace Coords
