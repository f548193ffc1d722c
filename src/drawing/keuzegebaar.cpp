#include "drawing/keuzegebaar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QColor kleur(224, 72, 15);
// Half the edge's width and its antialiasing: how far a change reaches beyond its geometry.
constexpr qreal marge = 2.5;

// Where segment a-b crosses the horizontal line at y, and which way (+1 when
// it runs down the widget, -1 up). Each end counts for one side only, so a
// line through a corner of the outline crosses it once; horizontal segments
// never cross.
bool kruist(QPointF a, QPointF b, qreal y, qreal& x, int& richting) {
    if ((a.y() <= y) == (b.y() <= y)) return false;
    x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
    richting = b.y() > a.y() ? 1 : -1;
    return true;
}

// Device pixels to the widget's points, rounded outwards.
QRect naarPunten(const QRect& pixels, qreal schaal) {
    return QRectF(pixels.x() / schaal, pixels.y() / schaal, pixels.width() / schaal, pixels.height() / schaal)
        .toAlignedRect();
}

// The x range of triangle d within the strip ya <= y <= yb, if it reaches it.
bool xBereik(const QPointF (&d)[3], qreal ya, qreal yb, qreal& x0, qreal& x1) {
    x0 = std::numeric_limits<qreal>::max();
    x1 = std::numeric_limits<qreal>::lowest();
    const auto neem = [&](qreal x) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
    };
    for (int i = 0; i < 3; ++i) {
        const QPointF a = d[i], b = d[(i + 1) % 3];
        if (a.y() >= ya && a.y() <= yb) neem(a.x());
        for (const qreal y : {ya, yb})
            if ((a.y() - y) * (b.y() - y) < 0) neem(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
    }
    return x0 <= x1;
}

// The widget area triangle d covers, widened by the margin, as a stack of
// short rectangles: a long thin triangle across the screen stays a thin band.
QRegion strook(const QPointF (&d)[3]) {
    const qreal boven = std::min({d[0].y(), d[1].y(), d[2].y()}) - marge;
    const qreal onder = std::max({d[0].y(), d[1].y(), d[2].y()}) + marge;
    constexpr qreal band = 16;
    QRegion uit;
    for (qreal y = boven; y < onder; y += band) {
        const qreal y1 = std::min(y + band, onder);
        qreal x0, x1;
        if (xBereik(d, y - marge, y1 + marge, x0, x1))
            uit += QRectF(QPointF(x0 - marge, y), QPointF(x1 + marge, y1)).toAlignedRect();
    }
    return uit;
}

// Calls `stuk` with the ends of each dash of segment a-b that comes within
// reach of `gebied`; `begin` is the length of the outline before a. A dash
// follows from its place along the outline alone, so a repaint of any part of
// the screen draws the same dashes there.
template <class F> void streepjes(QPointF a, QPointF b, qreal begin, const QRectF& gebied, F&& stuk) {
    const QPointF d = b - a;
    const qreal lengte = std::hypot(d.x(), d.y());
    if (lengte < 1e-9) return;
    const QPointF u = d / lengte;

    // The stretch of the segment within reach, t0..t1 along it (Liang-Barsky).
    const QRectF r = gebied.adjusted(-marge, -marge, marge, marge);
    qreal t0 = 0, t1 = lengte;
    const auto binnen = [&](qreal p, qreal q) { // p * t <= q
        if (p == 0) return q >= 0;
        if (p < 0)
            t0 = std::max(t0, q / p);
        else
            t1 = std::min(t1, q / p);
        return t0 <= t1;
    };
    if (!binnen(-u.x(), a.x() - r.left()) || !binnen(u.x(), r.right() - a.x()) ||
        !binnen(-u.y(), a.y() - r.top()) || !binnen(u.y(), r.bottom() - a.y()))
        return;

    constexpr qreal periode = KeuzeGebaar::streepAan + KeuzeGebaar::streepUit;
    for (qreal k = std::floor((begin + t0) / periode); k * periode - begin <= t1; ++k) {
        const qreal van = std::max(k * periode - begin, 0.0);
        const qreal tot = std::min(k * periode + KeuzeGebaar::streepAan - begin, lengte);
        if (van < tot) stuk(a + u * van, a + u * tot);
    }
}

// Device pixels of one repaint rectangle, to which the lasso is drawn before
// it goes to the screen in one piece.
class Pixels {
public:
    explicit Pixels(const QRect& gebied)
        : beeld_(gebied.size(), QImage::Format_ARGB32_Premultiplied), hoek_(gebied.topLeft()) {
        beeld_.fill(0);
        bits_ = beeld_.bits();
        regelLengte_ = beeld_.bytesPerLine();
        breed_ = beeld_.width();
    }
    const QImage& beeld() const { return beeld_; }
    const QPoint& hoek() const { return hoek_; }

    // Device row y, columns x0..x1 - 1 (all device coordinates) take `kleur`.
    void span(int y, int x0, int x1, QRgb kleur) {
        x0 = std::max(x0, hoek_.x());
        x1 = std::min(x1, hoek_.x() + breed_);
        if (x1 > x0) std::fill_n(regel_(y) + (x0 - hoek_.x()), x1 - x0, kleur);
    }

    // A bar from a to b (device coordinates), `breed` wide, with flat ends,
    // laid over what is there in opaque `kleur`. Each pixel is covered by how
    // far its centre lies inside the bar's sides and ends, a pixel's width
    // fading out: enough antialiasing for a thin line, and it depends on
    // nothing but the bar and the pixel.
    void balk(QPointF a, QPointF b, qreal breed, QRgb kleur) {
        const QPointF m = (a + b) / 2, d = b - a;
        const qreal half = std::hypot(d.x(), d.y()) / 2, dik = breed / 2;
        const QPointF u = d / (2 * half), n(-u.y(), u.x());
        const qreal ry = std::abs(u.y()) * half + std::abs(n.y()) * dik + 1;
        const int y0 = std::max(int(std::floor(m.y() - ry)), hoek_.y());
        const int y1 = std::min(int(std::ceil(m.y() + ry)), hoek_.y() + beeld_.height());
        for (int y = y0; y < y1; ++y) {
            // Along and across the bar, a pixel centre's distance from its middle
            // is linear in x: the pixels that may be covered form one interval.
            const qreal dy = y + 0.5 - m.y();
            qreal lo = hoek_.x(), hi = hoek_.x() + breed_;
            const auto binnen = [&](qreal k, qreal c, qreal grens) { // |k * (x + 0.5 - m.x) + c| < grens
                if (std::abs(k) < 1e-12) {
                    if (std::abs(c) >= grens) hi = lo;
                    return;
                }
                const qreal p = m.x() - 0.5 + (-grens - c) / k, q = m.x() - 0.5 + (grens - c) / k;
                lo = std::max(lo, std::floor(std::min(p, q)));
                hi = std::min(hi, std::ceil(std::max(p, q)));
            };
            binnen(u.x(), dy * u.y(), half + 0.5);
            binnen(n.x(), dy * n.y(), dik + 0.5);
            QRgb* regel = regel_(y);
            for (int x = int(lo); x < int(hi); ++x) {
                const qreal dx = x + 0.5 - m.x();
                const qreal langs = std::abs(dx * u.x() + dy * u.y());
                const qreal dwars = std::abs(dx * n.x() + dy * n.y());
                const qreal dekking =
                    std::clamp(half - langs + 0.5, 0.0, 1.0) * std::clamp(dik - dwars + 0.5, 0.0, 1.0);
                if (dekking <= 0) continue;
                const uint alfa = uint(dekking * 255 + 0.5);
                QRgb& doel = regel[x - hoek_.x()];
                if (alfa == 255) {
                    doel = kleur;
                    continue;
                }
                const auto meng = [&](uint bron, uint onder) {
                    const uint t = bron * alfa + onder * (255 - alfa) + 128;
                    return (t + (t >> 8)) >> 8; // t / 255, rounded
                };
                doel = qRgba(int(meng(qRed(kleur), qRed(doel))), int(meng(qGreen(kleur), qGreen(doel))),
                             int(meng(qBlue(kleur), qBlue(doel))), int(meng(255, qAlpha(doel))));
            }
        }
    }

private:
    QRgb* regel_(int y) { return reinterpret_cast<QRgb*>(bits_ + qsizetype(y - hoek_.y()) * regelLengte_); }

    QImage beeld_;
    QPoint hoek_;
    uchar* bits_;
    qsizetype regelLengte_;
    int breed_;
};
} // namespace

void KeuzeGebaar::begin(QPointF punt, bool lasso) {
    lasso_ = lasso;
    punten_ = {punt};
    if (!lasso) return;
    lus_ = {naarWidget(punt)};
    grenzen_ = QRectF(lus_.first(), QSizeF(0, 0));
    lengte_ = {0};
    stukken_ = Vakken(1);
    kruisingen_.assign(size_t(std::ceil(hoogte_ * schaal_)), {});
}

QRect KeuzeGebaar::kaderPixels(QPointF a, QPointF b) const {
    const QPointF p = naarWidget(a) * schaal_, q = naarWidget(b) * schaal_;
    // Rounding noise of a millionth of a pixel does not make the box a pixel larger.
    constexpr double ruis = 1e-6;
    const int x0 = int(std::floor(std::min(p.x(), q.x()) + ruis)),
              y0 = int(std::floor(std::min(p.y(), q.y()) + ruis));
    const int x1 = int(std::ceil(std::max(p.x(), q.x()) - ruis)),
              y1 = int(std::ceil(std::max(p.y(), q.y()) - ruis));
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

QRect KeuzeGebaar::kaderPixels() const {
    if (lasso_ || punten_.size() < 2) return {};
    return kaderPixels(punten_.first(), punten_.last());
}

QColor KeuzeGebaar::randKleur() {
    return kleur;
}

int KeuzeGebaar::randPixels(qreal schaal) {
    return std::max(1, int(std::lround(lijnDikte * schaal)));
}

QRegion KeuzeGebaar::voegToe(QPointF punt) {
    if (!lasso_) {
        // Inside both the old and the new box nothing changes: the inside stays
        // clear and the edge lies outside. What changes is the band between the
        // two boxes' edges, with both edges.
        const QRect oud = punten_.size() >= 2 ? kaderPixels() : QRect();
        punten_.append(punt);
        const QRect nieuw = kaderPixels();
        const int rand = randPixels() + 2;
        const QRect buiten = (oud.isNull() ? nieuw : oud | nieuw).adjusted(-rand, -rand, rand, rand);
        QRegion pixels(buiten);
        if (!oud.isNull()) pixels -= (oud & nieuw).adjusted(1, 1, -1, -1);
        QRegion uit;
        for (const QRect& r : pixels)
            uit += naarPunten(r, schaal_);
        return uit;
    }
    // The outline gains a segment, and its closing line swings from the
    // previous point to this one: what changes lies in the triangle between.
    punten_.append(punt);
    const QPointF q = naarWidget(punt);
    const QPointF driehoek[3] = {lus_.first(), lus_.last(), q};
    voegRandToe(lus_.last(), q);
    lus_.append(q);
    grenzen_.setCoords(std::min(grenzen_.left(), q.x()), std::min(grenzen_.top(), q.y()),
                       std::max(grenzen_.right(), q.x()), std::max(grenzen_.bottom(), q.y()));
    return strook(driehoek);
}

template <class F> void KeuzeGebaar::binnenLasso(int r0, int r1, F&& binnen) const {
    const QPointF eerste = lus_.first(), laatste = lus_.last();
    std::vector<Kruising> xs;
    for (int r = std::max(r0, 0); r <= std::min(r1, rijen() - 1); ++r) {
        xs = kruisingen_[size_t(r)];
        Kruising k;
        if (kruist(laatste, eerste, (r + 0.5) / schaal_, k.x, k.richting)) xs.push_back(k);
        std::sort(xs.begin(), xs.end());
        int winding = 0;
        qreal van = 0;
        for (const Kruising& x : xs) {
            if (winding == 0) van = x.x;
            winding += x.richting;
            if (winding == 0)
                binnen(r, int(std::ceil(van * schaal_ - 0.5)), int(std::ceil(x.x * schaal_ - 0.5)));
        }
    }
}

void KeuzeGebaar::voegRandToe(QPointF a, QPointF b) {
    lengte_.append(lengte_.last() + std::hypot(b.x() - a.x(), b.y() - a.y()));
    stukken_.voegToe(QRectF(a, b).normalized().adjusted(-marge, -marge, marge, marge));
    const int r0 = std::max(0, int(std::floor(std::min(a.y(), b.y()) * schaal_ - 0.5)));
    const int r1 = std::min(rijen() - 1, int(std::ceil(std::max(a.y(), b.y()) * schaal_ - 0.5)));
    Kruising k;
    for (int r = r0; r <= r1; ++r)
        if (kruist(a, b, (r + 0.5) / schaal_, k.x, k.richting)) kruisingen_[size_t(r)].push_back(k);
}

QList<QPointF> KeuzeGebaar::neem() {
    lus_.clear();
    lengte_.clear();
    stukken_ = Vakken(1);
    std::vector<std::vector<Kruising>>().swap(kruisingen_);
    return std::exchange(punten_, {});
}

void KeuzeGebaar::tekenKader(QPainter& p) const {
    // In device pixels, the edge's inner side on the box's outer pixels.
    const QRect kader = kaderPixels();
    const qreal rand = randPixels(), half = rand / 2;
    const QRectF m = QRectF(kader).adjusted(-half, -half, half, half);
    // From the bottom-left corner to the right, the dashes counted from the box's corner.
    QPainterPath vorm(m.bottomLeft());
    vorm.lineTo(m.bottomRight());
    vorm.lineTo(m.topRight());
    vorm.lineTo(m.topLeft());
    vorm.closeSubpath();
    p.save();
    p.scale(1 / schaal_, 1 / schaal_);
    QPen pen(kleur, rand);
    const qreal aan = streepAan * schaal_ / rand, uit = streepUit * schaal_ / rand;
    pen.setDashPattern({aan, uit}); // Qt counts dashes in line widths
    pen.setDashOffset(aan + uit - 0.5);
    pen.setCapStyle(Qt::FlatCap); // a square cap would lengthen every dash by the line's width
    pen.setJoinStyle(Qt::MiterJoin);
    p.strokePath(vorm, pen);
    p.restore();
}

void KeuzeGebaar::tekenAchtergrond(QPainter& p, const QRect& gebied, QColor dim, QColor helder) const {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(gebied, dim);
    if (punten_.size() >= 2) {
        p.scale(1 / schaal_, 1 / schaal_); // device pixels
        const QRectF g(gebied);
        const QRect vak = QRectF(g.topLeft() * schaal_, g.size() * schaal_).toAlignedRect();
        if (!lasso_) {
            p.fillRect(kaderPixels() & vak, helder);
        } else {
            binnenLasso(vak.top(), vak.bottom(), [&](int r, int x0, int x1) {
                x0 = std::max(x0, vak.left());
                x1 = std::min(x1, vak.right() + 1);
                if (x1 > x0) p.fillRect(QRect(x0, r, x1 - x0, 1), helder);
            });
        }
    }
    p.restore();
}

void KeuzeGebaar::teken(QPainter& p, const QRect& gebied) const {
    if (punten_.size() < 2) return;
    if (lasso_)
        tekenLasso(p, gebied);
    else
        tekenKader(p);
}

void KeuzeGebaar::tekenLasso(QPainter& p, const QRect& gebied) const {
    const QRectF binnen = QRectF(gebied).intersected(grenzen_.adjusted(-marge, -marge, marge, marge));
    if (binnen.isEmpty()) return;
    Pixels px(QRectF(binnen.topLeft() * schaal_, binnen.size() * schaal_).toAlignedRect());
    const QRect vak(px.hoek(), px.beeld().size());

    const QPointF eerste = lus_.first(), laatste = lus_.last();
    // The dashed edge: the segments near the area, then the closing line.
    const auto balk = [&](QPointF a, QPointF b) {
        px.balk(a * schaal_, b * schaal_, lijnDikte * schaal_, kleur.rgb());
    };
    for (const qsizetype i : stukken_.binnen(binnen))
        streepjes(lus_[i - 1], lus_[i], lengte_[i - 1], binnen, balk);
    streepjes(laatste, eerste, lengte_.last(), binnen, balk);
    // Nothing of the edge on the pixels the clip takes.
    binnenLasso(vak.top(), vak.bottom(), [&](int r, int x0, int x1) { px.span(r, x0, x1, 0); });

    p.save();
    p.scale(1 / schaal_, 1 / schaal_); // device pixels
    p.drawImage(px.hoek(), px.beeld());
    p.restore();
}
