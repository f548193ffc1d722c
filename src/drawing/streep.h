#pragma once

#include "basis/stuk.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>

class QPainter;

// One stroke of the pen or the highlighter. Strokes are shared by a surface and
// the undo history and are always compared by identity, never by content.
class Streep {
public:
    Streep(QColor kleur, qreal dikte, bool markeer) : kleur(kleur), dikte(dikte), markeer(markeer) {}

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
    const qreal dikte;
    const bool markeer;

private:
    QList<QPointF> punten_;
    QList<qreal> druk_;
    QRectF grenzen_;
};

using StreepPtr = std::shared_ptr<Streep>;
using Strepen = QList<StreepPtr>;

namespace Inkt {

inline constexpr qreal penDikte = 4.0;
inline constexpr qreal markeerDikte = 24.0;
inline const QColor markeerKleur = QColor::fromRgbF(1.0f, 0.82f, 0.25f, 1.0f);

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
