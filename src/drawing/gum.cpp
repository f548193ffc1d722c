#include "drawing/gum.h"

#include <cmath>

namespace Gum {

bool raakt(const Streep& streep, QPointF plek) {
    const qreal r = straal(streep);
    const QRectF g = streep.puntGrenzen();
    if (plek.x() <= g.left() - r || plek.x() >= g.right() + r || plek.y() <= g.top() - r ||
        plek.y() >= g.bottom() + r)
        return false;
    for (const QPointF& p : streep.punten())
        if (std::hypot(p.x() - plek.x(), p.y() - plek.y()) < r) return true;
    return false;
}

Strepen treffers(const Strepen& strepen, QPointF plek) {
    Strepen uit;
    for (const StreepPtr& s : strepen)
        if (!s->punten().isEmpty() && raakt(*s, plek)) uit.append(s);
    return uit;
}

} // namespace Gum
