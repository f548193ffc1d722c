#pragma once

#include "drawing/streep.h"
#include "drawing/vakken.h"

// The stroke being drawn, with its segments sorted by place, so that a
// repaint draws only the segments near it and a move costs the same whether
// the stroke has ten points or thousands.
class LopendeStreep {
public:
    explicit LopendeStreep(StreepPtr streep) : streep_(std::move(streep)) {}

    const StreepPtr& streep() const { return streep_; }
    // Adds a point; the area (surface points) whose look changed.
    QRectF voegToe(QPointF punt, qreal drukFactor);
    // Draws the stroke where it meets `gebied` (surface points); the painter
    // works in surface coordinates and is clipped to `gebied`.
    void teken(QPainter& p, const QRectF& gebied) const;

private:
    StreepPtr streep_;
    Vakken stukken_{1}; // segment i runs from point i - 1 to point i
};
