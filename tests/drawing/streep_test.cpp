#include "drawing/streep.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Renders strokes at scale 10 onto a transparent 200 × 100 point surface.
QImage teken(const Strepen& strepen) {
    QImage beeld(2000, 1000, QImage::Format_ARGB32_Premultiplied);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(QTransform(10, 0, 0, -10, 0, 1000)); // y up, like a surface
    for (const StreepPtr& s : strepen)
        Inkt::teken(p, *s);
    return beeld;
}

// The ink's thickness in points across pixel column `x`: covered pixels,
// weighted by their alpha relative to the most covered one (the highlighter is translucent).
qreal dikteBij(const QImage& beeld, int x) {
    qreal som = 0, vol = 0;
    for (int y = 0; y < beeld.height(); ++y) {
        som += qAlpha(beeld.pixel(x, y));
        vol = std::max<qreal>(vol, qAlpha(beeld.pixel(x, y)));
    }
    return vol ? som / vol / 10 : 0;
}

StreepPtr pen(const QList<QPointF>& punten, qreal druk) {
    auto s = Inkt::nieuweStreep(Stuk::pen, Qt::black);
    for (QPointF p : punten)
        s->voegToe(p, druk);
    return s;
}

} // namespace

TEST(Streep, PressureComesFromTabletPensOnlyWithinItsRange) {
    EXPECT_DOUBLE_EQ(Inkt::drukFactor(false, 0.9), 0.55);
    EXPECT_DOUBLE_EQ(Inkt::drukFactor(false, std::nan("")), 0.55);
    // A tablet may overshoot its declared range, or report nothing finite.
    struct Geval {
        qreal druk, factor;
    };
    const qreal oneindig = std::numeric_limits<qreal>::infinity();
    for (const Geval g :
         {Geval{0.9, 0.9}, Geval{0.0, 0.05}, Geval{-0.4, 0.05}, Geval{1.0, 1.0}, Geval{1.7, 1.0},
          Geval{oneindig, 1.0}, Geval{-oneindig, 1.0}, Geval{std::nan(""), 1.0}})
        EXPECT_EQ(Inkt::drukFactor(true, g.druk), g.factor) << "pressure " << g.druk;
}

TEST(Streep, NewStrokeTakesItsLookFromTheTool) {
    const auto pen = Inkt::nieuweStreep(Stuk::pen, QColor(27, 95, 217));
    EXPECT_EQ(pen->kleur, QColor(27, 95, 217));
    EXPECT_EQ(pen->dikte, 4.0);
    EXPECT_FALSE(pen->markeer);
    const auto markeer = Inkt::nieuweStreep(Stuk::markeer, QColor(27, 95, 217));
    EXPECT_EQ(markeer->kleur, QColor::fromRgbF(1.0f, 0.82f, 0.25f));
    EXPECT_EQ(markeer->dikte, 24.0);
    EXPECT_TRUE(markeer->markeer);
}

TEST(Streep, PenSegmentsAreAsWideAsThePressureAtTheirEnd) {
    struct Geval {
        qreal druk;
        qreal breedte;
    };
    // (druk × 1.1 + 0.45) × 4
    for (const Geval g : {Geval{0.05, 2.02}, Geval{0.55, 4.22}, Geval{1.0, 6.2}}) {
        const QImage beeld = teken({pen({{20, 50}, {100, 50}, {180, 50}}, g.druk)});
        EXPECT_NEAR(dikteBij(beeld, 600), g.breedte, 0.1) << "pressure " << g.druk;
        EXPECT_NEAR(dikteBij(beeld, 1400), g.breedte, 0.1) << "pressure " << g.druk;
    }
}

TEST(Streep, ShortStrokesAreOnePathOfEvenWidth) {
    // Two points: width 4 whatever the pressure.
    for (qreal druk : {1.0, 0.05}) {
        const QImage lijn = teken({pen({{20, 50}, {180, 50}}, druk)});
        EXPECT_NEAR(dikteBij(lijn, 1000), 4.0, 0.1);
    }

    // One point: a round dot as wide as the line (4 for the pen, 24 for the highlighter).
    const QImage penStip = teken({pen({{100, 50}}, 0.05)});
    EXPECT_NEAR(dikteBij(penStip, 1000), 4.0, 0.1);
    auto markeer = Inkt::nieuweStreep(Stuk::markeer, Qt::black);
    markeer->voegToe({100, 50}, 0.55);
    const QImage stip = teken({markeer});
    EXPECT_NEAR(dikteBij(stip, 1000), 24.0, 0.1);
    EXPECT_NEAR(dikteBij(stip, 1000 - 110), 2 * std::sqrt(12.0 * 12 - 11.0 * 11), 0.3); // round, not square
}

TEST(Streep, PointsThatCoincideDrawTheRoundDotOfTheirWidth) {
    // A tablet pen held still while its pressure changes, or a click that jitters back to its pixel.
    struct Geval {
        const char* naam;
        Stuk stuk;
        QList<qreal> drukken;
        qreal breedte;
    };
    for (const Geval& g :
         {Geval{"pen, two points", Stuk::pen, {0.3, 0.9}, 4.0},
          Geval{"pen, three points", Stuk::pen, {0.2, 0.9, 0.5}, (0.9 * 1.1 + 0.45) * 4},
          Geval{"highlighter, two points", Stuk::markeer, {0.55, 0.55}, 24.0},
          Geval{"highlighter, five points", Stuk::markeer, {0.1, 0.4, 0.9, 0.4, 0.1}, 24.0}}) {
        SCOPED_TRACE(g.naam);
        auto s = Inkt::nieuweStreep(g.stuk, Qt::black);
        for (const qreal d : g.drukken)
            s->voegToe({100, 50}, d);
        const QImage beeld = teken({s});
        EXPECT_NEAR(dikteBij(beeld, 1000), g.breedte, 0.15);
        const qreal r = g.breedte / 2, opzij = r * 0.8; // round, not square
        EXPECT_NEAR(dikteBij(beeld, qRound(1000 + opzij * 10)), 2 * std::sqrt(r * r - opzij * opzij), 0.3);
    }
}

TEST(Streep, HighlighterMultipliesWhereItOverlaps) {
    auto markeer = [](qreal y) {
        auto s = Inkt::nieuweStreep(Stuk::markeer, Qt::black);
        s->voegToe({20, y}, 0.55);
        s->voegToe({180, y}, 0.55);
        return s;
    };
    const QImage beeld = teken({markeer(40), markeer(55)});
    const QColor enkel = beeld.pixelColor(1000, 1000 - 350);  // only the first
    const QColor dubbel = beeld.pixelColor(1000, 1000 - 475); // both
    EXPECT_LT(dubbel.greenF(), enkel.greenF());
    EXPECT_LT(dubbel.blueF(), enkel.blueF());
    EXPECT_GT(dubbel.alphaF(), enkel.alphaF());
    EXPECT_NEAR(enkel.alphaF(), 0.38, 0.01);
}

TEST(Streep, BoundsGrowWithThePoints) {
    auto s = pen({{10, 20}}, 0.55);
    EXPECT_EQ(s->puntGrenzen(), QRectF(10, 20, 0, 0));
    s->voegToe({30, 5}, 0.55);
    s->voegToe({20, 40}, 0.55);
    EXPECT_EQ(s->puntGrenzen(), QRectF(QPointF(10, 5), QPointF(30, 40)));
    EXPECT_TRUE(s->inktGrenzen().contains(QRectF(QPointF(10 - 3.1, 5 - 3.1), QPointF(30 + 3.1, 40 + 3.1))));
}
