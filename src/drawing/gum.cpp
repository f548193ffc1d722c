/*
 * Decides eraser hits by comparing squared distances from the eraser to a stroke's recorded points
 * against the stroke's reach. A cheap check on the point bounds rejects most strokes first.
 */
#include "drawing/gum.h"

#include <cmath>

namespace Gum {

bool raakt(const Streep& streep, QPointF plek) {
    const qreal r = straal(streep);
    const QRectF g = streep.puntGrenzen();
    // The strict comparisons match the strict < r2 below, so a point exactly r away on one axis
    // cannot hit.
    if (plek.x() <= g.left() - r || plek.x() >= g.right() + r || plek.y() <= g.top() - r ||
        plek.y() >= g.bottom() + r)
        return false;
    // Squared distances: no square root per point (and std::hypot is slower still).
    const qreal r2 = r * r;
    for (const QPointF& p : streep.punten()) {
        const qreal dx = p.x() - plek.x(), dy = p.y() - plek.y();
        if (dx * dx + dy * dy < r2) return true;
    }
    return false;
}

Strepen treffers(const Strepen& strepen, QPointF plek) {
    Strepen uit;
    for (const StreepPtr& s : strepen)
        if (!s->punten().isEmpty() && raakt(*s, plek)) uit.append(s);
    return uit;
}

} // namespace Gum
