/*
 * Adds points to the stroke being drawn while indexing each new segment by its area, so a repaint
 * draws only the segments meeting it.
 */
#include "drawing/lopend.h"

QRectF LopendeStreep::voegToe(QPointF punt, qreal drukFactor) {
    streep_->voegToe(punt, drukFactor);
    const qsizetype n = streep_->punten().size();
    // The new point closes segment n - 1, from point n - 2 to it; the first point alone makes no
    // segment.
    if (n > 1) stukken_.voegToe(Inkt::stukGrenzen(*streep_, n - 1));
    return streep_->laatsteStukGrenzen();
}

void LopendeStreep::teken(QPainter& p, const QRectF& gebied) const {
    Inkt::tekenBinnen(p, *streep_, gebied, stukken_.binnen(gebied));
}
