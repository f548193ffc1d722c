#include "drawing/inktraster.h"
#include "drawing/streep.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// The two ways a stroke is drawn: through a painter while it is in progress,
// by the ink image's own rasteriser once finished. Both must look the same.
enum class Weg { lopend, klaar };

// Renders strokes at scale 10 onto a transparent 200 × 100 point surface.
QImage teken(const Strepen& strepen, Weg weg) {
    QImage beeld(2000, 1000, QImage::Format_ARGB32_Premultiplied);
    beeld.fill(Qt::transparent);
    const QTransform t(10, 0, 0, -10, 0, 1000); // y up, like a surface
    if (weg == Weg::klaar) {
        for (const StreepPtr& s : strepen)
            Inktraster::teken(beeld, *s, t, {beeld.rect()});
        return beeld;
    }
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(t);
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

class Uiterlijk : public ::testing::TestWithParam<Weg> {};

QImage teken(const Strepen& strepen) {
    return teken(strepen, Uiterlijk::GetParam());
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
    EXPECT_FALSE(pen->stijl.vermenigvuldig);
    const auto markeer = Inkt::nieuweStreep(Stuk::markeer, QColor(27, 95, 217));
    EXPECT_EQ(markeer->kleur, QColor::fromRgbF(1.0f, 0.82f, 0.25f));
    EXPECT_EQ(markeer->dikte, 24.0);
    EXPECT_TRUE(markeer->stijl.vermenigvuldig);
}

TEST_P(Uiterlijk, PenSegmentsAreAsWideAsThePressureAtTheirEnd) {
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

TEST_P(Uiterlijk, ShortStrokesAreOnePathOfEvenWidth) {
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

TEST_P(Uiterlijk, PointsThatCoincideDrawTheRoundDotOfTheirWidth) {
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

TEST_P(Uiterlijk, HighlighterMultipliesWhereItOverlaps) {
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

TEST_P(Uiterlijk, ColoursOnlyWithinItsInkBounds) {
    auto s = Inkt::nieuweStreep(Stuk::markeer, Qt::black);
    for (const QPointF p : {QPointF(30, 30), QPointF(90, 70), QPointF(160, 20)})
        s->voegToe(p, 1);
    const QImage beeld = teken({s});
    const QRect binnen = QTransform(10, 0, 0, -10, 0, 1000).mapRect(s->inktGrenzen()).toAlignedRect();
    for (int y = 0; y < beeld.height(); ++y)
        for (int x = 0; x < beeld.width(); ++x)
            if (qAlpha(beeld.pixel(x, y))) {
                ASSERT_TRUE(binnen.contains(x, y)) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(Streep, Uiterlijk, ::testing::Values(Weg::lopend, Weg::klaar), [](const auto& info) {
    return info.param == Weg::lopend ? "InProgress" : "Finished";
});

TEST(Streep, AFinishedStrokeLooksLikeItDidInProgress) {
    // Edges may differ a little in their antialiasing, nothing more. Besides
    // the pen and the highlighter, a look that exists only as a style record
    // (broad, half transparent, laid over the ink beneath): both ways of
    // drawing follow it.
    const Stijl breed{10.0, false, 0.5f, false, Qt::RoundCap, {}};
    std::mt19937 rnd(9);
    std::uniform_real_distribution<qreal> x(10, 190), y(10, 90), stap(-3, 3), druk(0, 1);
    Strepen strepen;
    for (int i = 0; i < 16; ++i) {
        const QColor kleur = QColor::fromHsv(i * 61 % 360, 220, 200);
        auto s = i % 4 == 3 ? std::make_shared<Streep>(kleur, breed)
                            : Inkt::nieuweStreep(i % 4 == 2 ? Stuk::markeer : Stuk::pen, kleur);
        QPointF p(x(rnd), y(rnd));
        for (int j = 0; j < 30; ++j, p += QPointF(stap(rnd), stap(rnd)))
            s->voegToe(p, druk(rnd));
        strepen.append(s);
    }
    const QImage lopend = teken(strepen, Weg::lopend), klaar = teken(strepen, Weg::klaar);
    qint64 inktLopend = 0, inktKlaar = 0, anders = 0, pixels = 0;
    for (int yy = 0; yy < lopend.height(); ++yy)
        for (int xx = 0; xx < lopend.width(); ++xx) {
            const QRgb a = lopend.pixel(xx, yy), b = klaar.pixel(xx, yy);
            inktLopend += qAlpha(a);
            inktKlaar += qAlpha(b);
            pixels += qAlpha(a) || qAlpha(b);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            anders += d > 24;
        }
    EXPECT_NEAR(double(inktKlaar) / inktLopend, 1.0, 0.01);
    EXPECT_LT(double(anders) / pixels, 0.01);
}

TEST(Streep, BoundsGrowWithThePoints) {
    auto s = pen({{10, 20}}, 0.55);
    EXPECT_EQ(s->puntGrenzen(), QRectF(10, 20, 0, 0));
    s->voegToe({30, 5}, 0.55);
    s->voegToe({20, 40}, 0.55);
    EXPECT_EQ(s->puntGrenzen(), QRectF(QPointF(10, 5), QPointF(30, 40)));
    EXPECT_TRUE(s->inktGrenzen().contains(QRectF(QPointF(10 - 3.1, 5 - 3.1), QPointF(30 + 3.1, 40 + 3.1))));
}
