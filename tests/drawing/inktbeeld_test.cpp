// The cached ink must always look exactly like drawing every stroke again.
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

} // namespace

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
