// The cached ink must always look exactly like drawing every stroke again.
#include "drawing/bewaard.h"
#include "drawing/laag.h"
#include "drawing/lagen.h"
#include "proefvlak.h"
#include "support/hulp.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Draws a stroke through the surface's own input steps, as the mouse or a pen would.
void trek(Tekenvlak& vlak, std::mt19937& rnd) {
    std::uniform_real_distribution<qreal> x(0, vlak.width()), y(0, vlak.height()), stap(-12, 12), druk(0, 1);
    const int punten = std::uniform_int_distribution<int>(1, 30)(rnd);
    QPointF p(x(rnd), y(rnd));
    vlak.druk(p, druk(rnd), false);
    for (int i = 1; i < punten; ++i) {
        p += QPointF(stap(rnd), stap(rnd));
        vlak.sleep(p, druk(rnd));
    }
    vlak.laatLos();
}

// Strokes made directly, many at once: wandering lines of 40 points, one in
// five a highlighter.
Strepen veelStrepen(QSizeF maat, int aantal, std::mt19937& rnd) {
    std::uniform_real_distribution<qreal> x(0, maat.width()), y(0, maat.height()), stap(-6, 6), druk(0, 1);
    Strepen uit;
    for (int i = 0; i < aantal; ++i) {
        auto s = Inkt::nieuweStreep(i % 5 == 4 ? Stuk::markeer : Stuk::pen,
                                    QColor::fromHsv(i * 37 % 360, 200, 200));
        QPointF p(x(rnd), y(rnd));
        for (int j = 0; j < 40; ++j, p += QPointF(stap(rnd), stap(rnd)))
            s->voegToe(p, druk(rnd));
        uit.append(s);
    }
    return uit;
}

} // namespace

// Many strokes deep: re-rendering is spread over threads, and the image of a
// cleared screen comes back, or, when it was not kept, the strokes are drawn again.
TEST(Inktbeeld, ManyStrokesStayEqualToAFullRedrawThroughEraseUndoAndClear) {
    ProefBaas baas;
    Tekenvlak vlak(baas, QSizeF(320, 240), 2.0);
    std::mt19937 rnd(5);
    vlak.voegToe(veelStrepen(vlak.size(), 700, rnd));
    const qint64 budget = Bewaarde::gedeeld().budget();
    auto kans = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd) == 0; };

    for (int stap = 0; stap < 30; ++stap) {
        const int wat = std::uniform_int_distribution<int>(0, 5)(rnd);
        if (wat < 2 && !vlak.strepen().isEmpty()) {
            const StreepPtr& s =
                vlak.strepen()[std::uniform_int_distribution<qsizetype>(0, vlak.strepen().size() - 1)(rnd)];
            baas.stuk = Stuk::gum;
            vlak.druk(s->punten()[20], 0.55, false);
            vlak.laatLos();
        } else if (wat < 4) {
            baas.geschiedenis.maakOngedaan();
        } else if (wat < 5) {
            baas.geschiedenis.doeOpnieuw();
        } else if (!vlak.strepen().isEmpty()) {
            // Half the clears find no room to keep their image.
            Bewaarde::gedeeld().zetBudget(kans(2) ? 0 : budget);
            baas.geschiedenis.onthoud({Stap::Soort::eraf, &vlak, vlak.neemAlles()});
            ASSERT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0)
                << "cleared at " << stap;
            baas.geschiedenis.maakOngedaan();
        }
        ASSERT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0) << "after step " << stap;
    }
    Bewaarde::gedeeld().zetBudget(budget);
    EXPECT_GT(vlak.strepen().size(), 500);
}

TEST(Inktbeeld, AScreenChangeKeepsTheInkOfAnUnchangedScreen) {
    ProefBaas baas;
    const auto scherm = [](QRectF frame, QString naam) {
        Scherm s;
        s.frame = s.zicht = frame;
        s.schaal = 2;
        s.naam = naam;
        return s;
    };
    const Scherm links = scherm({0, 0, 320, 240}, "1"), rechts = scherm({320, 0, 200, 150}, "2");
    Lagen lagen;
    lagen.bouw({links, rechts}, baas, true);
    std::mt19937 rnd(3);
    for (Laag* l : lagen.lijst())
        l->vlak()->voegToe(veelStrepen(l->vlak()->size(), 60, rnd));
    const QImage voor = lagen.lijst()[0]->vlak()->inktbeeld().beeld().copy();
    const Strepen strepen = lagen.lijst()[0]->vlak()->strepen();

    // The right screen grows; the left one stays as it was.
    lagen.bouw({links, scherm({320, 0, 240, 150}, "2")}, baas, true);
    const Tekenvlak& vlak = *lagen.lijst()[0]->vlak();
    EXPECT_EQ(vlak.strepen(), strepen);
    EXPECT_EQ(Hulp::verschil(vlak.inktbeeld().beeld(), voor), 0);
    EXPECT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0);
    EXPECT_TRUE(lagen.lijst()[1]->vlak()->strepen().isEmpty());
}

class Inktbeeld_ : public ::testing::TestWithParam<qreal> {};

TEST_P(Inktbeeld_, StaysEqualToAFullRedrawThroughEveryChange) {
    ProefBaas baas;
    Tekenvlak vlak(baas, QSizeF(300, 200), GetParam());
    std::mt19937 rnd(11);
    auto kans = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd) == 0; };

    for (int stap = 0; stap < 120; ++stap) {
        const int wat = std::uniform_int_distribution<int>(0, 9)(rnd);
        if (wat < 4) {
            baas.stuk = kans(3) ? Stuk::markeer : Stuk::pen;
            trek(vlak, rnd);
        } else if (wat < 6) {
            baas.geschiedenis.maakOngedaan();
        } else if (wat < 7) {
            baas.geschiedenis.doeOpnieuw();
        } else if (wat < 9 && !vlak.strepen().isEmpty()) {
            // Erase where some stroke has a point.
            const StreepPtr& s =
                vlak.strepen()[std::uniform_int_distribution<qsizetype>(0, vlak.strepen().size() - 1)(rnd)];
            baas.stuk = Stuk::gum;
            vlak.druk(s->punten().first(), 0.55, false);
            vlak.laatLos();
        } else if (kans(3)) {
            baas.geschiedenis.onthoud({Stap::Soort::eraf, &vlak, vlak.neemAlles()});
        }
        if (kans(5)) {
            baas.stuk = kans(2) ? Stuk::knip : Stuk::wijs;
            vlak.gereedschapVeranderd();
        }

        ASSERT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0) << "after step " << stap;
    }
    EXPECT_FALSE(vlak.strepen().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, Inktbeeld_, ::testing::Values(1.0, 2.0, 1.5));

TEST(Inktbeeld, StrokeInProgressIsPaintedOnTopOfTheCache) {
    ProefBaas baas;
    Tekenvlak vlak(baas, QSizeF(200, 100), 2.0);
    baas.stuk = Stuk::pen;
    vlak.druk({20, 50}, 1, false);
    vlak.sleep({100, 50}, 1);
    vlak.sleep({180, 50}, 1);
    EXPECT_TRUE(vlak.strepen().isEmpty()); // not finished yet
    const QImage beeld = opScherm(vlak, false);
    EXPECT_EQ(beeld.pixelColor(200, 100).rgb(), QColor(27, 95, 217).rgb());
}
