#include "drawing/streep.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
// QRectF::united skips empty rectangles, and a straight line has no area.
void omvat(QRectF& r, QPointF p) {
    r.setLeft(std::min(r.left(), p.x()));
    r.setRight(std::max(r.right(), p.x()));
    r.setTop(std::min(r.top(), p.y()));
    r.setBottom(std::max(r.bottom(), p.y()));
}

qreal penBreedte(const Streep& s, qsizetype i) {
    return std::max((s.druk()[i] * 1.1 + 0.45) * s.dikte, 1.5);
}
} // namespace

void Streep::voegToe(QPointF punt, qreal drukFactor) {
    punten_.append(punt);
    druk_.append(drukFactor);
    if (punten_.size() == 1)
        grenzen_ = QRectF(punt, QSizeF(0, 0));
    else
        omvat(grenzen_, punt);
}

const QPainterPath& Streep::omtrek(const QTransform& t) const {
    if (omtrekPunten_ != punten_.size() || omtrekTransform_ != t) {
        QPainterPath pad(punten_[0]);
        // One point: a line of a hundredth to the right, so the round caps make a dot.
        if (punten_.size() == 1) pad.lineTo(punten_[0] + QPointF(0.01, 0));
        for (qsizetype i = 1; i < punten_.size(); ++i)
            pad.lineTo(punten_[i]);
        QPainterPathStroker lijn;
        lijn.setWidth(dikte);
        lijn.setCapStyle(Qt::RoundCap);
        lijn.setJoinStyle(Qt::RoundJoin);
        omtrek_ = QPainterPath();
        omtrek_.setFillRule(Qt::WindingFill);
        for (const QPolygonF& stuk : lijn.createStroke(pad).toSubpathPolygons(t))
            omtrek_.addPolygon(stuk);
        omtrekPunten_ = punten_.size();
        omtrekTransform_ = t;
    }
    return omtrek_;
}

// Pen segments reach (1.0 × 1.1 + 0.45) × dikte at full pressure.
qreal Streep::reik() const {
    return (markeer ? dikte : std::max(dikte * 1.55, 1.5)) / 2 + 1.0;
}

QRectF Streep::inktGrenzen() const {
    const qreal m = reik();
    return grenzen_.adjusted(-m, -m, m, m);
}

QRectF Streep::laatsteStukGrenzen() const {
    // A new point changes the last segment and the join before it; at the
    // third point a pen stroke changes from one even line to segments of their
    // own width, which these three points cover as well.
    const qsizetype n = punten_.size();
    QRectF r(punten_[n - 1], QSizeF(0, 0));
    for (qsizetype i = std::max<qsizetype>(0, n - 3); i < n; ++i)
        omvat(r, punten_[i]);
    const qreal m = reik();
    return r.adjusted(-m, -m, m, m);
}

namespace Inkt {

qreal drukFactor(bool vanPen, qreal druk) {
    return vanPen ? std::max(druk, 0.05) : 0.55;
}

StreepPtr nieuweStreep(Stuk gekozen, QColor penKleur) {
    if (gekozen == Stuk::markeer) return std::make_shared<Streep>(markeerKleur, markeerDikte, true);
    return std::make_shared<Streep>(penKleur, penDikte, false);
}

namespace {
bool alsPaden(const Streep& s) {
    return !s.markeer && s.punten().size() > 2;
}

QRectF stukGrenzen(const Streep& s, qsizetype i, qreal breedte) {
    const qreal m = breedte / 2 + 1;
    return QRectF(s.punten()[i - 1], s.punten()[i]).normalized().adjusted(-m, -m, m, m);
}
} // namespace

void perStuk(const Streep& s, const Filter& f) {
    if (s.punten().isEmpty()) return;
    if (!alsPaden(s)) {
        f(s.inktGrenzen());
        return;
    }
    for (qsizetype i = 1; i < s.punten().size(); ++i)
        if (f(stukGrenzen(s, i, penBreedte(s, i)))) return;
}

void teken(QPainter& p, const Streep& s, const Filter& nodig) {
    const QList<QPointF>& punten = s.punten();
    if (punten.isEmpty()) return;
    p.save();

    if (alsPaden(s)) {
        // Every segment on its own, as wide as the pressure at its end point.
        QPen pen(s.kleur);
        pen.setCapStyle(Qt::RoundCap);
        for (qsizetype i = 1; i < punten.size(); ++i) {
            const qreal breedte = penBreedte(s, i);
            if (nodig && !nodig(stukGrenzen(s, i, breedte))) continue;
            pen.setWidthF(breedte);
            p.setPen(pen);
            p.drawLine(punten[i - 1], punten[i]);
        }
        p.restore();
        return;
    }

    // One path, as wide as `dikte` whatever the pressure; the highlighter
    // translucent and multiplied with the ink beneath.
    QColor kleur = s.kleur;
    if (s.markeer) {
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        kleur.setAlphaF(0.38f);
    }
    const QTransform t = p.combinedTransform();
    p.resetTransform();
    p.fillPath(s.omtrek(t), kleur);
    p.restore();
}

} // namespace Inkt
