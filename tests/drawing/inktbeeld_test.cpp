// The cached ink must always look exactly like drawing every stroke again.
#include "drawing/bewaard.h"
#include "drawing/inktbeeld.h"
#include "drawing/laag.h"
#include "drawing/lagen.h"
#include "proefvlak.h"
#include "support/hulp.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Draws a stroke through the surface's own input steps, as the mouse or a pen would.
// Starts at `begin` when given.
void trek(Tekenvlak& vlak, std::mt19937& rnd, std::optional<QPointF> begin = {}) {
    std::uniform_real_distribution<qreal> x(0, vlak.width()), y(0, vlak.height()), stap(-12, 12), druk(0, 1);
    const int punten = std::uniform_int_distribution<int>(1, 30)(rnd);
    QPointF p = begin.value_or(QPointF(x(rnd), y(rnd)));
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

// Recent strokes come off by putting back the tiles they were laid on, with
// what was drawn above them since drawn there again; memory for that is
// bounded, and what is not kept is re-rendered.
TEST(Inktbeeld, RecentStrokesComeOffExactlyWhateverLiesAboveThem) {
    ProefBaas baas;
    Tekenvlak vlak(baas, QSizeF(320, 240), 2.0);
    std::mt19937 rnd(8);
    vlak.voegToe(veelStrepen(vlak.size(), 30, rnd));
    const auto getal = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd); };
    // A point of one of the most recent strokes.
    const auto recentPunt = [&] {
        const Strepen& lijst = vlak.strepen();
        const StreepPtr& s = lijst[lijst.size() - 1 - getal(std::min<int>(8, int(lijst.size())))];
        return s->punten()[getal(int(s->punten().size()))];
    };
    const qint64 budgetten[] = {Inktbeeld::standaardBudget, 20'000, 0};
    qint64 budget = budgetten[0];
    qint64 meesteBewaard = 0;
    for (int stap = 0; stap < 120; ++stap) {
        const int wat = getal(10);
        if (wat < 4) {
            // Often across recent strokes.
            baas.stuk = getal(3) == 0 ? Stuk::markeer : Stuk::pen;
            trek(vlak, rnd, getal(2) == 0 ? std::optional(recentPunt()) : std::nullopt);
        } else if (wat < 6) {
            // One of the most recent strokes, often with others above it; the
            // eraser may take older strokes beneath it too.
            baas.stuk = Stuk::gum;
            vlak.druk(recentPunt(), 0.55, false);
            vlak.laatLos();
        } else if (wat < 8) {
            const qint64 voor = vlak.inktbeeld().bewaardeBytes();
            const bool laatsteBewaard = voor > 0 && !baas.geschiedenis.terug().isEmpty() &&
                                        baas.geschiedenis.terug().last().soort == Stap::Soort::erbij;
            baas.geschiedenis.maakOngedaan();
            // Taking back the newest stroke hands back what was kept for it.
            if (laatsteBewaard && budget == Inktbeeld::standaardBudget) {
                EXPECT_LT(vlak.inktbeeld().bewaardeBytes(), voor) << "step " << stap;
            }
        } else if (wat < 9) {
            baas.geschiedenis.doeOpnieuw();
        } else {
            budget = budgetten[getal(3)];
            vlak.zetBewaarBudget(budget);
        }
        meesteBewaard = std::max(meesteBewaard, vlak.inktbeeld().bewaardeBytes());
        ASSERT_LE(vlak.inktbeeld().bewaardeBytes(), budget) << "after step " << stap;
        ASSERT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0) << "after step " << stap;
    }
    EXPECT_GT(meesteBewaard, 0);
}

// A stroke laid across another keeps what lay under it, that other stroke
// included: once that other stroke is gone, what was kept is no longer true.
TEST(Inktbeeld, WhatWasKeptUnderAStrokeGoesWithTheStrokeBeneathIt) {
    const auto lijn = [](Stuk stuk, QPointF van, QPointF tot) {
        auto s = Inkt::nieuweStreep(stuk, QColor(27, 95, 217));
        for (int i = 0; i <= 40; ++i)
            s->voegToe(van + (tot - van) * (i / 40.0), 0.7);
        return s;
    };
    for (const Stuk onder : {Stuk::pen, Stuk::markeer})
        for (const bool onderBewaard : {true, false})
            for (const bool viaOngedaan : {false, true}) {
                SCOPED_TRACE(testing::Message() << (onder == Stuk::pen ? "pen" : "highlighter")
                                                << " beneath, " << (onderBewaard ? "kept, " : "not kept, ")
                                                << (viaOngedaan ? "undone" : "erased"));
                ProefBaas baas;
                Tekenvlak vlak(baas, QSizeF(220, 200), 2.0);
                vlak.voegToe({lijn(Stuk::pen, {10, 10}, {210, 190})});
                const StreepPtr a = lijn(onder, {20, 100}, {200, 100}),
                                b = lijn(Stuk::markeer, {100, 20}, {100, 180});
                vlak.zetBewaarBudget(onderBewaard ? Inktbeeld::standaardBudget : 0);
                vlak.voegToe({a});
                baas.onthoud({Stap::Soort::erbij, &vlak, {a}});
                vlak.zetBewaarBudget(Inktbeeld::standaardBudget);
                vlak.voegToe({b});
                baas.onthoud({Stap::Soort::erbij, &vlak, {b}});
                // The eraser takes `a` alone, far from `b`.
                baas.stuk = Stuk::gum;
                vlak.druk({30, 100}, 0.55, false);
                vlak.laatLos();
                ASSERT_EQ(vlak.strepen().size(), 2);
                ASSERT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0);
                if (viaOngedaan) {
                    baas.geschiedenis.maakOngedaan(); // `a` back, on top
                    baas.geschiedenis.maakOngedaan(); // `b` off, from beneath `a`
                } else {
                    vlak.druk({100, 30}, 0.55, false);
                    vlak.laatLos();
                }
                EXPECT_FALSE(vlak.strepen().contains(b));
                EXPECT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0);
            }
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
        if (kans(10)) vlak.zetBewaarBudget(kans(2) ? 0 : Inktbeeld::standaardBudget);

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

// A screen's ink image takes memory only where ink is: an idle presenter holds none for it, and
// clearing gives it back.
TEST(Inktbeeld, HoldsMemoryOnlyWhereInkWasDrawn) {
    const auto resident = [](const Inktbeeld& inkt) {
        const QImage& beeld = inkt.beeld();
        const long pagina = sysconf(_SC_PAGESIZE);
        const size_t bytes = size_t(beeld.sizeInBytes());
        std::vector<unsigned char> kaart((bytes + size_t(pagina) - 1) / size_t(pagina));
        EXPECT_EQ(mincore(const_cast<uchar*>(beeld.constBits()), bytes, kaart.data()), 0);
        return std::count_if(kaart.begin(), kaart.end(), [](unsigned char k) { return k & 1; }) * pagina;
    };
    Inktbeeld inkt(QSizeF(1920, 1080), 2.0);
    const qsizetype scherm = inkt.beeld().sizeInBytes();
    EXPECT_EQ(resident(inkt), 0);

    auto s = Inkt::nieuweStreep(Stuk::pen, Qt::red);
    s->voegToe({100, 100}, 1);
    s->voegToe({140, 120}, 1);
    inkt.legBovenop(*s);
    const qint64 na = resident(inkt);
    EXPECT_GT(na, 0);
    EXPECT_LT(na, scherm / 50);
    EXPECT_EQ(qAlpha(inkt.beeld().pixel(inkt.transform().map(QPointF(120, 110)).toPoint())), 255);

    QImage genomen = inkt.neemBeeld();
    EXPECT_EQ(resident(inkt), 0);
    EXPECT_EQ(inkt.beeld().pixel(inkt.transform().map(QPointF(120, 110)).toPoint()), 0u);
    inkt.legBovenop(*s);
    inkt.leeg();
    EXPECT_EQ(resident(inkt), 0);
    EXPECT_EQ(genomen.pixel(inkt.transform().map(QPointF(120, 110)).toPoint()) >> 24, 255u);
}

// Twenty clears of a full screen keep no more than the budget, the newest
// clear still comes back from its image, and an image goes with its step
// once no undo can reach it.
TEST(Inktbeeld, KeptImagesOfClearsStayWithinTheBudgetAndGoWithTheHistory) {
    ProefBaas baas;
    Tekenvlak vlak(baas, QSizeF(1920, 1080), 1.0);
    std::mt19937 rnd(9);
    const qint64 perBeeld = vlak.inktbeeld().beeld().sizeInBytes();
    Strepen laatste;
    for (int i = 0; i < 20; ++i) {
        vlak.voegToe(veelStrepen(vlak.size(), 3, rnd));
        laatste = vlak.strepen();
        baas.geschiedenis.onthoud({Stap::Soort::eraf, &vlak, vlak.neemAlles()});
        ASSERT_LE(Bewaarde::gedeeld().gebruikt(), Bewaarde::gedeeld().budget());
    }
    EXPECT_LE(Bewaarde::gedeeld().budget(), qint64(96) << 20);
    EXPECT_GE(Bewaarde::gedeeld().gebruikt(), perBeeld); // the newest is kept

    // Undo the newest clear: its image comes back (the strokes are not drawn again).
    const qint64 voor = Bewaarde::gedeeld().gebruikt();
    baas.geschiedenis.maakOngedaan();
    EXPECT_EQ(Bewaarde::gedeeld().gebruikt(), voor - perBeeld);
    EXPECT_EQ(vlak.strepen(), laatste);
    EXPECT_EQ(Hulp::verschil(opScherm(vlak, false), opScherm(vlak, true)), 0);

    // Emptying the history lets go of every kept image.
    baas.geschiedenis.leeg();
    EXPECT_EQ(Bewaarde::gedeeld().gebruikt(), 0);
}
