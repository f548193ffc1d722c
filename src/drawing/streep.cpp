#include "drawing/streep.h"

#include "basis/kleuren.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// QRectF::united skips empty rectangles, and a straight line has no area.
void omvat(QRectF& r, QPointF p) {
    r.setLeft(std::min(r.left(), p.x()));
    r.setRight(std::max(r.right(), p.x()));
    r.setTop(std::min(r.top(), p.y()));
    r.setBottom(std::max(r.bottom(), p.y()));
}

qreal begrensd(qreal druk) {
    return std::isfinite(druk) ? std::clamp(druk, 0.05, 1.0) : 1.0;
}

// Points this close count as one: the stroker drops a line without length,
// so a line between them would leave no ink at all.
bool samen(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

qreal afstand(QPointF p, const QRectF& r) {
    const qreal dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const qreal dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Adds the outline of points van..tot (round caps and joins, width `dikte`)
// through `t` to `doel`, made of straight lines only. Points that all coincide
// make a line of a hundredth to the right, so the round caps draw a dot.
void voegOmtrekToe(QPainterPath& doel, const QList<QPointF>& punten, qsizetype van, qsizetype tot,
                   const Stijl& stijl, const QTransform& t) {
    QPainterPath pad(punten[van]);
    bool stip = true;
    for (qsizetype i = van + 1; i <= tot && stip; ++i)
        stip = samen(punten[i], punten[van]);
    if (stip) {
        pad.lineTo(punten[van] + QPointF(0.01, 0));
    } else {
        for (qsizetype i = van + 1; i <= tot; ++i)
            pad.lineTo(punten[i]);
    }
    QPainterPathStroker lijn;
    lijn.setWidth(stijl.dikte);
    lijn.setCapStyle(stijl.kap);
    lijn.setJoinStyle(stijl.kap == Qt::RoundCap ? Qt::RoundJoin : Qt::MiterJoin);
    for (const QPolygonF& stuk : lijn.createStroke(pad).toSubpathPolygons(t))
        doel.addPolygon(stuk);
}
} // namespace

void Streep::voegToe(QPointF punt, qreal drukFactor) {
    punten_.append(punt);
    druk_.append(begrensd(drukFactor));
    if (punten_.size() == 1)
        grenzen_ = QRectF(punt, QSizeF(0, 0));
    else
        omvat(grenzen_, punt);
}

qreal Streep::reik() const {
    return stijl.breedst() / 2 + 1.0;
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
    return vanPen ? begrensd(druk) : 0.55;
}

const Stijl& penStijl() {
    static const Stijl stijl{4.0, true, 1.0f, false, Qt::RoundCap, {}};
    return stijl;
}

const Stijl& markeerStijl() {
    static const Stijl stijl{24.0, false, 0.38f, true, Qt::RoundCap, Kleuren::markeerGeel()};
    return stijl;
}

const Stijl& stijlVan(Stuk gekozen) {
    return gekozen == Stuk::markeer ? markeerStijl() : penStijl();
}

StreepPtr nieuweStreep(Stuk gekozen, QColor penKleur) {
    const Stijl& stijl = stijlVan(gekozen);
    return std::make_shared<Streep>(stijl.kleur.isValid() ? stijl.kleur : penKleur, stijl);
}

bool inStukken(const Streep& s) {
    return s.stijl.perStuk && s.punten().size() > 2;
}

qreal stukBreedte(const Streep& s, qsizetype i) {
    return s.stijl.breedte(s.druk()[i]);
}

namespace {

// One pen segment, as wide as the pressure at its end point. A segment that
// does not move is still the round dot its caps make.
void tekenPenStuk(QPainter& p, QPen& pen, const Streep& s, qsizetype i) {
    const QPointF a = s.punten()[i - 1], b = s.punten()[i];
    pen.setWidthF(stukBreedte(s, i));
    p.setPen(pen);
    p.drawLine(a, samen(a, b) ? a + QPointF(0.01, 0) : b);
}

QPen penVoor(const Streep& s) {
    QPen pen(s.kleur);
    pen.setCapStyle(s.stijl.kap);
    return pen;
}

// Fills an outline made in device pixels (through the painter's combined
// transform): as wide as `dikte` whatever the pressure; the highlighter
// translucent and multiplied with the ink beneath.
void vul(QPainter& p, const Streep& s, const QPainterPath& omtrek) {
    QColor kleur = s.kleur;
    kleur.setAlphaF(s.stijl.alpha);
    if (s.stijl.vermenigvuldig) p.setCompositionMode(QPainter::CompositionMode_Multiply);
    // The combined transform includes the device's own pixel ratio, which the
    // painter applies whatever the world transform: undo just that.
    const qreal verhouding = p.device()->devicePixelRatio();
    p.setWorldTransform(QTransform::fromScale(1 / verhouding, 1 / verhouding));
    p.fillPath(omtrek, kleur);
}
} // namespace

QRectF stukGrenzen(const Streep& s, qsizetype i) {
    const qreal m = s.reik();
    return QRectF(s.punten()[i - 1], s.punten()[i]).normalized().adjusted(-m, -m, m, m);
}

void teken(QPainter& p, const Streep& s) {
    const QList<QPointF>& punten = s.punten();
    if (punten.isEmpty()) return;
    p.save();
    if (inStukken(s)) {
        QPen pen = penVoor(s);
        for (qsizetype i = 1; i < punten.size(); ++i)
            tekenPenStuk(p, pen, s, i);
    } else {
        QPainterPath omtrek;
        omtrek.setFillRule(Qt::WindingFill);
        voegOmtrekToe(omtrek, punten, 0, punten.size() - 1, s.stijl, p.combinedTransform());
        vul(p, s, omtrek);
    }
    p.restore();
}

void tekenBinnen(QPainter& p, const Streep& s, const QRectF& gebied, const QList<qsizetype>& stukken) {
    const QList<QPointF>& punten = s.punten();
    const qsizetype n = punten.size();
    if (n <= 2) return teken(p, s);
    p.save();
    if (inStukken(s)) {
        QPen pen = penVoor(s);
        for (qsizetype i : stukken)
            tekenPenStuk(p, pen, s, i);
        p.restore();
        return;
    }

    // One path: only the runs of segments that reach the area, each run
    // lengthened until its caps lie out of reach. Inside the area the outline
    // then has the same edges as the whole one, and the rasteriser gives the
    // same pixels there; what lies outside is clipped away.
    const qreal bereik = s.reik() + 1;
    const auto dichtbij = [&](qsizetype i) { return afstand(punten[i], gebied) < bereik; };
    QList<std::pair<qsizetype, qsizetype>> lopen;
    for (qsizetype i : stukken) {
        if (!lopen.isEmpty() && i - 1 <= lopen.last().second) {
            qsizetype& b = lopen.last().second;
            b = std::max(b, i);
            while (b < n - 1 && dichtbij(b))
                ++b;
            continue;
        }
        qsizetype a = i - 1, b = i;
        while (a > 0 && dichtbij(a))
            --a;
        while (b < n - 1 && dichtbij(b))
            ++b;
        // Runs that meet are one: an overlap drawn twice would thicken the antialiased edge.
        if (!lopen.isEmpty() && a <= lopen.last().second)
            lopen.last().second = b;
        else
            lopen.append({a, b});
    }
    QPainterPath omtrek;
    omtrek.setFillRule(Qt::WindingFill);
    const QTransform t = p.combinedTransform();
    for (const auto& [a, b] : lopen)
        voegOmtrekToe(omtrek, punten, a, b, s.stijl, t);
    if (!lopen.isEmpty()) vul(p, s, omtrek);
    p.restore();
}

} // namespace Inkt
