#pragma once

#include "drawing/vakken.h"

#include <QList>
#include <QPointF>
#include <QRegion>
#include <vector>

class QPainter;

// The selection gesture of the clip tools: the box or the freehand outline
// dragged so far, the screen dimmed around it and its dashed edge. Nothing of
// it is drawn on the pixels the clip will take (the edge lies just outside,
// the inside stays clear), so the screen can be grabbed while the selection
// is still shown. It knows what each new point changes on screen and draws
// only what a repaint asks for, so a move of a long lasso costs no more than
// one of a short one, and a move of a box only the band along its edges.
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

    // The background within `gebied` (widget coordinates): `dim` outside the
    // selection, `helder` on the pixels it covers. The painter works in widget
    // coordinates and is clipped to `gebied`; what it held there is replaced.
    void tekenAchtergrond(QPainter& p, const QRect& gebied, QColor dim, QColor helder) const;
    // Draws the selection's edge where it meets `gebied`, outside the
    // pixels the selection covers.
    void teken(QPainter& p, const QRect& gebied) const;
    // A box's pixels in the widget's device pixels: the whole pixels around it,
    // as the clip cuts them.
    QRect kaderPixels() const;

    // The edge's dashes, in points along the outline.
    static constexpr qreal streepAan = 8, streepUit = 6, lijnDikte = 3;
    // The edge's colour, opaque; its width in device pixels at this scale.
    static QColor randKleur();
    static int randPixels(qreal schaal);

private:
    QPointF naarWidget(QPointF vlakPunt) const { return {vlakPunt.x(), hoogte_ - vlakPunt.y()}; }
    void tekenKader(QPainter& p) const;
    void tekenLasso(QPainter& p, const QRect& gebied) const;
    QRect kaderPixels(QPointF a, QPointF b) const;
    int randPixels() const { return randPixels(schaal_); }
    // Calls `binnen(rij, x0, x1)` for each run of device pixels of the rows
    // r0..r1 whose centres the lasso winds around (nonzero, as the clip masks).
    template <class F> void binnenLasso(int r0, int r1, F&& binnen) const;
    void voegRandToe(QPointF a, QPointF b);
    int rijen() const { return int(kruisingen_.size()); }

    qreal hoogte_, schaal_;
    bool lasso_ = false;
    QList<QPointF> punten_; // as received
    // For the lasso, in widget coordinates: the points, the length of the
    // outline up to each, its segments sorted by place (segment i runs from
    // point i - 1 to point i), and for every device pixel row where the
    // segments cross the row's centre line, and which way (+1 down, -1 up,
    // for the winding count). The closing line back to the first
    // point changes with every move and is worked out while drawing.
    QList<QPointF> lus_;
    QRectF grenzen_; // of lus_
    QList<qreal> lengte_;
    Vakken stukken_{1};
    struct Kruising {
        qreal x;
        int richting;
        bool operator<(const Kruising& k) const { return x < k.x; }
    };
    std::vector<std::vector<Kruising>> kruisingen_;
};
