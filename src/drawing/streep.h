#pragma once

#include "basis/stuk.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <memory>

class QPainter;

// How one kind of stroke looks: a single record, read by the ink rasteriser
// and by the painter of the stroke in progress, so that a new tool's look is
// written once.
struct Stijl {
    qreal dikte;         // points
    bool perStuk;        // segment by segment, each as wide as its pressure (from three points on);
                         // opaque only: translucent segments would darken where they meet
    float alpha;         // the colour's opacity
    bool vermenigvuldig; // multiplied with the ink beneath instead of laid over it
    Qt::PenCapStyle kap; // its ends, and the joins of a stroke drawn whole
    QColor kleur;        // its own colour; invalid: the pen colour the teacher chose

    // The width at a point of pressure `druk` (0.05 to 1).
    qreal breedte(qreal druk) const { return perStuk ? std::max((druk * 1.1 + 0.45) * dikte, 1.5) : dikte; }
    // The broadest it can be: at full pressure.
    qreal breedst() const { return breedte(1.0); }
};

// One stroke of the pen or the highlighter. Strokes are shared by a surface and
// the undo history and are always compared by identity, never by content.
class Streep {
public:
    Streep(QColor kleur, const Stijl& stijl) : kleur(kleur), stijl(stijl), dikte(stijl.dikte) {}

    // A point and its pressure always go together. The pressure is kept
    // within 0.05 to 1 (anything not finite counts as 1): the widest line, and
    // so every area the cache repaints, is reckoned from that bound.
    void voegToe(QPointF punt, qreal drukFactor);

    const QList<QPointF>& punten() const { return punten_; }
    const QList<qreal>& druk() const { return druk_; }

    // The smallest rectangle holding every point (surface coordinates).
    QRectF puntGrenzen() const { return grenzen_; }
    // Everything the stroke may colour: its points widened by the broadest
    // line it can have, plus a pixel of antialiasing.
    QRectF inktGrenzen() const;
    // How far ink can reach beyond a point: half the broadest line plus a pixel.
    qreal reik() const;
    // The same for the part that changes when the last point was added.
    QRectF laatsteStukGrenzen() const;

    const QColor kleur;
    const Stijl stijl;
    const qreal dikte;

private:
    QList<QPointF> punten_;
    QList<qreal> druk_;
    QRectF grenzen_;
};

using StreepPtr = std::shared_ptr<Streep>;
using Strepen = QList<StreepPtr>;

namespace Inkt {

// The pen: thin, as wide as the pressure; the highlighter: broad, yellow, translucent.
const Stijl& penStijl();
const Stijl& markeerStijl();
// The look of a stroke drawn with this tool.
const Stijl& stijlVan(Stuk gekozen);

// The pressure factor of one point: a tablet pen's pressure, kept within 0.05
// to 1, full pressure when the device reports nothing finite; 0.55 for a mouse
// or touchpad. Tablets may overshoot their declared range.
qreal drukFactor(bool vanPen, qreal druk);

// A new stroke for the chosen tool: the highlighter for `markeer`, otherwise
// the pen in `penKleur`.
StreepPtr nieuweStreep(Stuk gekozen, QColor penKleur);

// Draws one stroke through a painter, as the stroke in progress is drawn on
// the screen: the same shape as Inktraster draws a finished one. The painter
// works in the surface's coordinates (y up).
void teken(QPainter& p, const Streep& s);

// Whether the stroke is drawn segment by segment (a pen stroke of three or
// more points), segment `i` (from point i - 1 to point i) as wide as
// stukBreedte; any other stroke is one shape as wide as its dikte.
bool inStukken(const Streep& s);
qreal stukBreedte(const Streep& s, qsizetype i);

// The area segment `i` (from point i - 1 to point i) can colour, in either
// kind of drawing: for a stroke drawn as one path, its stretch of the outline.
QRectF stukGrenzen(const Streep& s, qsizetype i);

// Draws what of the stroke lies in `gebied` (surface points), given the
// segments whose area meets it, ascending: the same pixels there as `teken`,
// at a cost that depends on the ink near `gebied`, not on the stroke's length.
// The painter must be clipped to `gebied`.
void tekenBinnen(QPainter& p, const Streep& s, const QRectF& gebied, const QList<qsizetype>& stukken);

} // namespace Inkt
