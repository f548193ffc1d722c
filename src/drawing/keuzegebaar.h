#pragma once

#include "drawing/vakken.h"

#include <QList>
#include <QPointF>
#include <QRegion>
#include <vector>

class QPainter;

// The selection gesture of the clip tools: the box or the freehand outline
// dragged so far, with its translucent fill and its dashed edge. It knows what
// each new point changes on screen and draws only what a repaint asks for, so
// a move of a long lasso costs no more than one of a short one.
// Points are in surface coordinates (y up); regions and painting in the
// widget's (y down).
class KeuzeGebaar {
public:
    // `hoogte`: the surface's height in points; `schaal`: device pixels per point.
    KeuzeGebaar(qreal hoogte, qreal schaal) : hoogte_(hoogte), schaal_(schaal) {}

    bool bezig() const { return !punten_.isEmpty(); }
    bool lasso() const { return lasso_; }
    const QList<QPointF>& punten() const { return punten_; }

    void begin(QPointF punt, bool lasso);
    // Adds a point; the widget region whose look changed.
    QRegion voegToe(QPointF punt);
    // Ends the gesture and hands over its points.
    QList<QPointF> neem();

    // Draws the selection where it meets `gebied` (widget coordinates); the
    // painter works in widget coordinates and is clipped to `gebied`.
    void teken(QPainter& p, const QRect& gebied) const;

    // The edge's dashes, in points along the outline.
    static constexpr qreal streepAan = 8, streepUit = 6, lijnDikte = 3;

private:
    QPointF naarWidget(QPointF vlakPunt) const { return {vlakPunt.x(), hoogte_ - vlakPunt.y()}; }
    void tekenKader(QPainter& p) const;
    void tekenLasso(QPainter& p, const QRect& gebied) const;
    void voegRandToe(QPointF a, QPointF b);
    int rijen() const { return int(kruisingen_.size()); }

    qreal hoogte_, schaal_;
    bool lasso_ = false;
    QList<QPointF> punten_; // as received
    // For the lasso, in widget coordinates: the points, the length of the
    // outline up to each, its segments sorted by place (segment i runs from
    // point i - 1 to point i), and for every device pixel row where the
    // segments cross the row's centre line. The closing line back to the first
    // point changes with every move and is worked out while drawing.
    QList<QPointF> lus_;
    QRectF grenzen_; // of lus_
    QList<qreal> lengte_;
    Vakken stukken_{1};
    std::vector<std::vector<qreal>> kruisingen_;
};
