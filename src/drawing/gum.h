#pragma once

#include "drawing/streep.h"

namespace Gum {

// Whether the eraser at `plek` takes this stroke: one of its recorded points
// lies closer than dikte / 2 + 14 points. Strokes whose points all lie farther
// away than that on one axis are passed over without looking at the points.
bool raakt(const Streep& streep, QPointF plek);
inline constexpr qreal voorbijInkt = 14;
inline qreal straal(const Streep& streep) {
    return streep.dikte * 0.5 + voorbijInkt;
}

// The strokes of `strepen` that the eraser at `plek` takes, in list order.
Strepen treffers(const Strepen& strepen, QPointF plek);

} // namespace Gum
