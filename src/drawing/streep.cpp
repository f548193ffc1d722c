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

qreal penBreedte(const Streep& s, qsizetype i) { return std::max((s.druk()[i] * 1.1 + 0.45) * s.dikte, 1.5); }
} // namespace

void Streep::voegToe(QPointF punt, qreal drukFactor) {
    punten_.append(punt);
    druk_.append(drukFactor);
    if (punten_.size() == 1) grenzen_ = QRectF(punt, QSizeF(0, 0));
    else omvat(grenzen_, punt);
}

// Pen segments reach (1.0 × 1.1 + 0.45) × dikte at full pressure.
qreal Streep::reik() const { return (markeer ? dikte : std::max(dikte * 1.55, 1.5)) / 2 + 1.0; }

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
    for (qsizetype i = std::max<qsizetype>(0, n - 3); i < n; ++i) omvat(r, punten_[i]);
    const qreal m = reik();
    return r.adjusted(-m, -m, m, m);
}

namespace Inkt {

qreal drukFactor(bool vanPen, qreal druk) { return vanPen ? std::max(druk, 0.05) : 0.55; }

StreepPtr nieuweStreep(Stuk gekozen, QColor penKleur) {
    if (gekozen == Stuk::markeer) return std::make_shared<Streep>(markeerKleur, markeerDikte, true);
    return std::make_shared<Streep>(penKleur, penDikte, false);
}

void teken(QPainter& p, const Streep& s, const QRectF& alleen) {
    const QList<QPointF>& punten = s.punten();
    if (punten.isEmpty()) return;
    p.save();

    if (!s.markeer && punten.size() > 2) {
        // Every segment on its own, as wide as the pressure at its end point.
        QPen pen(s.kleur);
        pen.setCapStyle(Qt::RoundCap);
        const bool overal = alleen.isNull();
        for (qsizetype i = 1; i < punten.size(); ++i) {
            const qreal breedte = penBreedte(s, i);
            if (!overal) {
                const qreal m = breedte / 2 + 1;
                QRectF stuk = QRectF(punten[i - 1], punten[i]).normalized().adjusted(-m, -m, m, m);
                if (!stuk.intersects(alleen)) continue;
            }
            pen.setWidthF(breedte);
            p.setPen(pen);
            p.drawLine(punten[i - 1], punten[i]);
        }
        p.restore();
        return;
    }

    QColor kleur = s.kleur;
    if (s.markeer) {
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        kleur.setAlphaF(0.38f);
    }
    QPen pen(kleur, s.dikte, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath pad(punten[0]);
    if (punten.size() == 1) pad.lineTo(punten[0] + QPointF(0.01, 0));
    for (qsizetype i = 1; i < punten.size(); ++i) pad.lineTo(punten[i]);
    p.drawPath(pad);
    p.restore();
}

} // namespace Inkt
