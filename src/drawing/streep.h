#pragma once

#include "app/stuk.h"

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

    // A point and its pressure always go together.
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

// The pressure factor of one point: a tablet pen's pressure, at least 0.05;
// 0.55 for a mouse or touchpad.
qreal drukFactor(bool vanPen, qreal druk);

// A new stroke for the chosen tool: the highlighter for `markeer`, otherwise
// the pen in `penKleur`.
StreepPtr nieuweStreep(Stuk gekozen, QColor penKleur);

// Draws one stroke. The painter works in the surface's coordinates (y up).
// With `alleen` set, pen segments that cannot touch it are left out; since
// every pen segment is drawn on its own, the pixels inside `alleen` stay the same.
void teken(QPainter& p, const Streep& s, const QRectF& alleen = QRectF());

} // namespace Inkt
