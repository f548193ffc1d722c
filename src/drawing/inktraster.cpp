#include "drawing/inktraster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

// ---- marked pixels ----

Vlek::Vlek(const QRect& omvang) : omvang_(omvang.isValid() ? omvang : QRect()) {
    if (omvang_.isEmpty()) return;
    t0_ = QPoint(omvang_.left() / tegel, omvang_.top() / tegel);
    tw_ = omvang_.right() / tegel - t0_.x() + 1;
    th_ = omvang_.bottom() / tegel - t0_.y() + 1;
    aan_.assign(size_t(omvang_.width()) * omvang_.height(), 0);
    tegels_.assign(size_t(tw_) * th_, 0);
    van_.assign(size_t(omvang_.height()), INT_MAX);
    tot_.assign(size_t(omvang_.height()), INT_MIN);
}

void Vlek::markeer(const QRect& px) {
    const QRect r = px & omvang_;
    if (r.isEmpty()) return;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::fill(rij(y) + r.left(), rij(y) + r.right() + 1, uchar(1));
        int& v = van_[size_t(y - omvang_.top())];
        int& t = tot_[size_t(y - omvang_.top())];
        v = std::min(v, r.left());
        t = std::max(t, r.right());
    }
    for (int ty = r.top() / tegel; ty <= r.bottom() / tegel; ++ty)
        for (int tx = r.left() / tegel; tx <= r.right() / tegel; ++tx)
            tegels_[size_t(ty - t0_.y()) * tw_ + (tx - t0_.x())] = 1;
    leeg_ = false;
}

bool Vlek::raakt(const QRect& px) const {
    const QRect r = px & omvang_;
    if (r.isEmpty() || leeg_) return false;
    for (int ty = r.top() / tegel; ty <= r.bottom() / tegel; ++ty)
        for (int tx = r.left() / tegel; tx <= r.right() / tegel; ++tx)
            if (tegels_[size_t(ty - t0_.y()) * tw_ + (tx - t0_.x())]) return true;
    return false;
}

qsizetype Vlek::tegelAantal() const {
    return std::count(tegels_.begin(), tegels_.end(), uchar(1));
}

std::vector<int> Vlek::tegelNummers(int perRij) const {
    std::vector<int> uit;
    for (int ty = 0; ty < th_; ++ty)
        for (int tx = 0; tx < tw_; ++tx)
            if (tegels_[size_t(ty) * tw_ + tx]) uit.push_back((t0_.y() + ty) * perRij + t0_.x() + tx);
    return uit;
}

// ---- drawing ----

namespace Inktraster {
namespace {

// Whole pixels below and above a coordinate, kept far within int's range
// whatever the coordinate.
inline int onder(double v) {
    return int(std::floor(std::clamp(v, -1e8, 1e8)));
}
inline int boven(double v) {
    return int(std::ceil(std::clamp(v, -1e8, 1e8)));
}

// A segment in pixels: from a to a + d; `inv` is 1 / |d|², 0 for a point.
struct Stuk {
    double ax, ay, dx, dy, inv;
};

// Squared distance from the pixel centre (px, py) to the segment. One
// function for every way of drawing, so a pixel gets the same value each time.
inline double afstand2(const Stuk& s, double px, double py) {
    const double ex = px - s.ax, ey = py - s.ay;
    double t = (ex * s.dx + ey * s.dy) * s.inv;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double fx = ex - t * s.dx, fy = ey - t * s.dy;
    return fx * fx + fy * fy;
}

// The pixels of row y whose centre may lie nearer than `bereik` to the
// segment: the row's crossing of the two round ends and of the band between
// them, a pixel wider on each side against rounding.
inline bool rijBereik(const Stuk& s, double bereik, int y, int& x0, int& x1) {
    const double py = y + 0.5;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const auto schijf = [&](double cx, double cy) {
        const double h = bereik * bereik - (py - cy) * (py - cy);
        if (h <= 0) return;
        const double w = std::sqrt(h);
        lo = std::min(lo, cx - w);
        hi = std::max(hi, cx + w);
    };
    schijf(s.ax, s.ay);
    schijf(s.ax + s.dx, s.ay + s.dy);
    if (s.inv > 0) {
        const double dya = py - s.ay, l2 = s.dx * s.dx + s.dy * s.dy;
        if (s.dy == 0) {
            if (std::abs(dya) < bereik) {
                lo = std::min(lo, std::min(s.ax, s.ax + s.dx));
                hi = std::max(hi, std::max(s.ax, s.ax + s.dx));
            }
        } else {
            // Nearer than `bereik` to the segment's line ...
            const double rl = bereik * std::sqrt(l2);
            double p0 = (s.dx * dya - rl) / s.dy, p1 = (s.dx * dya + rl) / s.dy;
            if (p0 > p1) std::swap(p0, p1);
            // ... with the foot of the perpendicular on the segment.
            double q0 = -std::numeric_limits<double>::infinity(), q1 = -q0;
            if (s.dx != 0) {
                q0 = -dya * s.dy / s.dx;
                q1 = (l2 - dya * s.dy) / s.dx;
                if (q0 > q1) std::swap(q0, q1);
            } else if (dya * s.dy < 0 || dya * s.dy > l2) {
                q0 = q1; // empty
            }
            const double a = std::max(p0, q0), b = std::min(p1, q1);
            if (a < b) {
                lo = std::min(lo, s.ax + a);
                hi = std::max(hi, s.ax + b);
            }
        }
    }
    if (!(lo <= hi)) return false;
    x0 = onder(lo - 0.5) - 1;
    x1 = boven(hi - 0.5) + 1;
    return true;
}

// How far a half-width r reaches, antialiasing included, and the squares the
// pixel loops compare with.
struct Maat {
    double r, bereik2, binnen2;
    explicit Maat(double r)
        : r(r), bereik2((r + 0.5) * (r + 0.5)), binnen2(r > 0.5 ? (r - 0.5) * (r - 0.5) : -1) {}
};

// The pixel's coverage (0 to 255) at squared distance d2 from a line of
// half-width r: the share of the pixel's width across the line that the line
// covers.
inline quint32 dekking(double d2, const Maat& m) {
    if (d2 <= m.binnen2) return 255;
    const double d = std::sqrt(d2);
    const double c = std::min(d + 0.5, m.r) - std::max(d - 0.5, -m.r);
    return c <= 0 ? 0 : quint32(c * 255 + 0.5);
}

// Each channel × a / 255, rounded.
inline quint32 maalByte(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

inline quint32 deel255(quint32 x) {
    return (x + (x >> 8) + 0x80) >> 8;
}

// Premultiplied source over destination.
inline quint32 over(quint32 d, quint32 s) {
    return s + maalByte(d, 255 - (s >> 24));
}

// Premultiplied multiply: the source's colour times what lies beneath.
inline quint32 vermenigvuldig(quint32 d, quint32 s) {
    const quint32 sa = s >> 24, da = d >> 24;
    const quint32 a = sa + da - deel255(sa * da);
    quint32 uit = a << 24;
    for (int sh = 0; sh < 24; sh += 8) {
        const quint32 sc = (s >> sh) & 0xff, dc = (d >> sh) & 0xff;
        uit |= std::min(deel255(sc * dc + sc * (255 - da) + dc * (255 - sa)), a) << sh;
    }
    return uit;
}

// What drawing one stroke needs, in pixels.
struct Vorm {
    std::vector<Stuk> stukken;
    std::vector<QRect> bereiken; // per segment: the pixels it may reach
    std::vector<Maat> maten;     // per segment when drawn segment by segment, else one
    bool perStuk = false;
    bool maal = false;
    quint32 kleur = 0; // premultiplied
};

// The pixels whose centre may lie within `bereik` of the segment.
QRect bereikVan(const Stuk& s, double bereik) {
    const double bx = s.ax + s.dx, by = s.ay + s.dy;
    const int x0 = onder(std::min(s.ax, bx) - bereik - 0.5);
    const int x1 = boven(std::max(s.ax, bx) + bereik - 0.5);
    const int y0 = onder(std::min(s.ay, by) - bereik - 0.5);
    const int y1 = boven(std::max(s.ay, by) + bereik - 0.5);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

double schaalVan(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

// Fills `v` for the stroke (reusing its memory: strokes are drawn by the
// thousand), with only the segments that may reach `binnen`.
void vormVan(Vorm& v, const Streep& s, const QTransform& t, const QRect& binnen) {
    v.stukken.clear();
    v.bereiken.clear();
    v.maten.clear();
    const QList<QPointF>& punten = s.punten();
    const qsizetype n = punten.size();
    if (n == 0) return;
    const double schaal = schaalVan(t);
    v.perStuk = Inkt::inStukken(s);
    // Distances from the segments: round ends and joins, whatever else the style says.
    Q_ASSERT(s.stijl.kap == Qt::RoundCap);
    v.maal = s.stijl.vermenigvuldig;
    QColor kleur = s.kleur;
    kleur.setAlphaF(s.stijl.alpha);
    v.kleur = qPremultiply(kleur.rgba());
    if (!v.perStuk) v.maten.emplace_back(s.dikte * schaal / 2);

    // A scale and a shift, as the ink image's transform is, mapped by hand.
    const bool schaalEnSchuif = t.type() <= QTransform::TxScale;
    const auto naarPixels = [&](QPointF p) {
        return schaalEnSchuif ? QPointF(p.x() * t.m11() + t.dx(), p.y() * t.m22() + t.dy()) : t.map(p);
    };
    // Segments farther from `binnen` than the broadest line reaches are passed over.
    const double ver = (s.reik() - 1) * schaal + 2;
    const double links = binnen.left() - ver, rechts = binnen.right() + 1 + ver;
    const double boven = binnen.top() - ver, onder = binnen.bottom() + 1 + ver;
    const auto voegToe = [&](QPointF a, QPointF b, qsizetype i) {
        if (std::max(a.x(), b.x()) < links || std::min(a.x(), b.x()) > rechts ||
            std::max(a.y(), b.y()) < boven || std::min(a.y(), b.y()) > onder)
            return;
        Stuk st{a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), 0};
        const double l2 = st.dx * st.dx + st.dy * st.dy;
        // Points this close are one: the round ends make a dot.
        if (l2 > 1e-12)
            st.inv = 1 / l2;
        else
            st.dx = st.dy = 0;
        if (v.perStuk) v.maten.emplace_back(Inkt::stukBreedte(s, i) * schaal / 2);
        v.stukken.push_back(st);
        v.bereiken.push_back(bereikVan(st, v.maten.back().r + 0.5));
    };
    QPointF vorige = naarPixels(punten[0]);
    if (n == 1) voegToe(vorige, vorige, 0);
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF p = naarPixels(punten[i]);
        voegToe(vorige, p, i);
        vorige = p;
    }
}

inline quint32* rijVan(uchar* bits, qsizetype bpl, int y) {
    return reinterpret_cast<quint32*>(bits + qsizetype(y) * bpl);
}

// A pen segment of its own, blended on its own.
void tekenStuk(uchar* bits, qsizetype bpl, const Stuk& s, const QRect& bereik, const Maat& m, quint32 kleur,
               const Gebied& g) {
    const QRect b = bereik & g.rechthoek;
    if (b.isEmpty() || (g.vlek && !g.vlek->raakt(b))) return;
    for (int y = b.top(); y <= b.bottom(); ++y) {
        quint32* rij = rijVan(bits, bpl, y);
        const uchar* aan = g.vlek ? g.vlek->rij(y) : nullptr;
        const int x0 = aan ? std::max(b.left(), g.vlek->van(y)) : b.left();
        const int x1 = aan ? std::min(b.right(), g.vlek->tot(y)) : b.right();
        const double py = y + 0.5;
        for (int x = x0; x <= x1; ++x) {
            if (aan && !aan[x]) continue;
            const double d2 = afstand2(s, x + 0.5, py);
            if (d2 >= m.bereik2) continue;
            const quint32 k = dekking(d2, m);
            if (k) rij[x] = over(rij[x], maalByte(kleur, k));
        }
    }
}

// A stroke as one shape: every pixel blended once, by its distance to the
// nearest segment. Worked out in bands of 16 rows, from the segments that reach each.
void tekenVorm(uchar* bits, qsizetype bpl, const Vorm& v, const Gebied& g) {
    const Maat& m = v.maten.front();
    // The segments that reach the area, each with the part of it it may reach.
    thread_local std::vector<std::pair<size_t, QRect>> bij, gekozen;
    thread_local std::vector<double> afstanden;
    bij.clear();
    QRect totaal;
    for (size_t i = 0; i < v.stukken.size(); ++i) {
        const QRect b = v.bereiken[i] & g.rechthoek;
        if (b.isEmpty() || (g.vlek && !g.vlek->raakt(b))) continue;
        bij.emplace_back(i, b);
        totaal |= b;
    }
    for (int band = totaal.top() - totaal.top() % Vlek::tegel; !bij.empty() && band <= totaal.bottom();
         band += Vlek::tegel) {
        const int y0 = std::max(band, totaal.top()), y1 = std::min(band + Vlek::tegel - 1, totaal.bottom());
        QRect rijen(QPoint(totaal.left(), y0), QPoint(totaal.right(), y1));
        if (g.vlek) {
            // Only as far as the band's marked pixels go.
            int van = INT_MAX, tot = INT_MIN;
            for (int y = y0; y <= y1; ++y) {
                van = std::min(van, g.vlek->van(y));
                tot = std::max(tot, g.vlek->tot(y));
            }
            if (van > tot) continue;
            rijen &= QRect(QPoint(van, y0), QPoint(tot, y1));
        }
        int xa = INT_MAX, xb = INT_MIN;
        gekozen.clear();
        for (const auto& [i, bereik] : bij) {
            const QRect b = bereik & rijen;
            if (b.isEmpty()) continue;
            gekozen.emplace_back(i, b);
            xa = std::min(xa, b.left());
            xb = std::max(xb, b.right());
        }
        if (gekozen.empty()) continue;
        const int w = xb - xa + 1;
        afstanden.assign(size_t(w) * (y1 - y0 + 1), std::numeric_limits<double>::infinity());
        for (const auto& [i, b] : gekozen) {
            for (int y = b.top(); y <= b.bottom(); ++y) {
                double* rij = afstanden.data() + size_t(y - y0) * w - xa;
                const uchar* aan = g.vlek ? g.vlek->rij(y) : nullptr;
                const int x0 = aan ? std::max(b.left(), g.vlek->van(y)) : b.left();
                const int x1 = aan ? std::min(b.right(), g.vlek->tot(y)) : b.right();
                const double py = y + 0.5;
                for (int x = x0; x <= x1; ++x) {
                    // A pixel already fully inside stays so: no need to know how deep.
                    if ((aan && !aan[x]) || rij[x] <= m.binnen2) continue;
                    rij[x] = std::min(rij[x], afstand2(v.stukken[i], x + 0.5, py));
                }
            }
        }
        for (int y = y0; y <= y1; ++y) {
            quint32* rij = rijVan(bits, bpl, y);
            const double* afst = afstanden.data() + size_t(y - y0) * w - xa;
            const int x0 = g.vlek ? std::max(xa, g.vlek->van(y)) : xa;
            const int x1 = g.vlek ? std::min(xb, g.vlek->tot(y)) : xb;
            for (int x = x0; x <= x1; ++x) {
                if (afst[x] >= m.bereik2) continue;
                const quint32 k = dekking(afst[x], m);
                if (!k) continue;
                const quint32 bron = maalByte(v.kleur, k);
                rij[x] = v.maal ? vermenigvuldig(rij[x], bron) : over(rij[x], bron);
            }
        }
    }
}

} // namespace

QRect grenzen(const Streep& s, const QTransform& t) {
    if (s.punten().isEmpty()) return {};
    // The broadest half-width any segment can have, as inktGrenzen reckons it, plus antialiasing.
    const double m = (s.reik() - 1) * schaalVan(t) + 1;
    const QRectF g = s.puntGrenzen();
    // Asked for every stroke on every change: a scale and a shift mapped by hand.
    const QRectF p = t.type() <= QTransform::TxScale
                         ? QRectF(QPointF(g.left() * t.m11() + t.dx(), g.top() * t.m22() + t.dy()),
                                  QPointF(g.right() * t.m11() + t.dx(), g.bottom() * t.m22() + t.dy()))
                               .normalized()
                         : t.mapRect(g);
    return QRect(QPoint(onder(p.left() - m) - 1, onder(p.top() - m) - 1),
                 QPoint(boven(p.right() + m) + 1, boven(p.bottom() + m) + 1));
}

void teken(QImage& beeld, const Streep& s, const QTransform& t, const Gebied& gebied) {
    teken(beeld.bits(), beeld.bytesPerLine(), s, t, gebied);
}

void teken(uchar* bits, qsizetype bytesPerLine, const Streep& s, const QTransform& t, const Gebied& gebied) {
    if (s.punten().isEmpty() || !grenzen(s, t).intersects(gebied.rechthoek)) return;
    if (gebied.vlek && !gebied.vlek->raakt(grenzen(s, t) & gebied.rechthoek)) return;
    thread_local Vorm v;
    vormVan(v, s, t, gebied.rechthoek);
    if (!v.perStuk) return tekenVorm(bits, bytesPerLine, v, gebied);
    for (size_t i = 0; i < v.stukken.size(); ++i)
        tekenStuk(bits, bytesPerLine, v.stukken[i], v.bereiken[i], v.maten[i], v.kleur, gebied);
}

void markeer(Vlek& vlek, const Streep& s, const QTransform& t) {
    if (s.punten().isEmpty() || !grenzen(s, t).intersects(vlek.omvang())) return;
    thread_local Vorm v;
    vormVan(v, s, t, vlek.omvang());
    for (size_t i = 0; i < v.stukken.size(); ++i) {
        const QRect b = v.bereiken[i] & vlek.omvang();
        const Maat& m = v.maten[v.perStuk ? i : 0];
        for (int y = b.top(); y <= b.bottom(); ++y) {
            int x0, x1;
            if (!rijBereik(v.stukken[i], m.r + 0.5, y, x0, x1)) continue;
            // Exactly the pixels drawing may blend: the fewer, the less to re-render.
            const uchar* aan = vlek.rij(y);
            const double py = y + 0.5;
            for (int x = std::max(x0, b.left()); x <= std::min(x1, b.right()); ++x)
                if (!aan[x] && afstand2(v.stukken[i], x + 0.5, py) < m.bereik2) vlek.markeer(x, y);
        }
    }
}

std::vector<int> tegels(const Streep& s, const QTransform& t, QSize beeld) {
    const QRect omvang = grenzen(s, t) & QRect(QPoint(0, 0), beeld);
    if (omvang.isEmpty()) return {};
    const int breed = (beeld.width() + Vlek::tegel - 1) / Vlek::tegel;
    const int tx0 = omvang.left() / Vlek::tegel, ty0 = omvang.top() / Vlek::tegel;
    const int tw = omvang.right() / Vlek::tegel - tx0 + 1, th = omvang.bottom() / Vlek::tegel - ty0 + 1;
    std::vector<uchar> aan(size_t(tw) * th, 0);
    thread_local Vorm v;
    vormVan(v, s, t, omvang);
    for (const QRect& bereik : v.bereiken) {
        const QRect b = bereik & omvang;
        if (b.isEmpty()) continue;
        for (int ty = b.top() / Vlek::tegel; ty <= b.bottom() / Vlek::tegel; ++ty)
            for (int tx = b.left() / Vlek::tegel; tx <= b.right() / Vlek::tegel; ++tx)
                aan[size_t(ty - ty0) * tw + (tx - tx0)] = 1;
    }
    std::vector<int> uit;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx)
            if (aan[size_t(ty) * tw + tx]) uit.push_back((ty0 + ty) * breed + tx0 + tx);
    return uit;
}

} // namespace Inktraster
