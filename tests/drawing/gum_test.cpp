/*
 * Tests the eraser's hit test and its use by a drawing surface. A stroke counts as hit only when
 * the eraser lies strictly nearer than the stroke's radius to one of its recorded points. Hits
 * come back in the order of the list they were found in, and the quick bounds check gives the same
 * answer as measuring every point. A surface asked to erase takes exactly the strokes
 * `Gum::treffers` names. The helper builds every stroke at pressure 0.55, so only its tool and
 * points matter.
 */
#include "drawing/gum.h"
#include "proefvlak.h"

#include <gtest/gtest.h>
#include <random>

namespace {
// Black stroke of the given tool, each point at pressure 0.55.
StreepPtr streep(Stuk stuk, const QList<QPointF>& punten) {
    auto s = Inkt::nieuweStreep(stuk, Qt::black);
    for (QPointF p : punten)
        s->voegToe(p, 0.55);
    return s;
}
} // namespace

TEST(Gum, RadiusBelongsToTheStrokeAndIsStrict) {
    struct Geval {
        Stuk stuk;
        qreal afstand;
        bool raak;
    };
    // Pen: 4 / 2 + 14 = 16; highlighter: 24 / 2 + 14 = 26.
    const Geval gevallen[] = {
        {Stuk::pen, 16.0, false},     {Stuk::pen, 15.99, true},     {Stuk::pen, 0.0, true},
        {Stuk::markeer, 26.0, false}, {Stuk::markeer, 25.99, true}, {Stuk::markeer, 16.0, true},
    };
    for (const Geval& g : gevallen) {
        const auto s = streep(g.stuk, {{100, 100}, {140, 100}});
        // (100 - afstand, 100) lies exactly afstand from the first point and 40 + afstand from the
        // second, so only the first point decides.
        EXPECT_EQ(Gum::raakt(*s, {100 - g.afstand, 100}), g.raak) << g.afstand;
        // Measured straight above the last point, so the radius is checked in y too.
        EXPECT_EQ(Gum::raakt(*s, {140, 100 + g.afstand}), g.raak) << g.afstand;
    }
}

TEST(Gum, OnlyRecordedPointsCountNotTheLineBetweenThem) {
    const auto s = streep(Stuk::pen, {{0, 0}, {100, 0}});
    // (50, 0) is 50 from both recorded points, beyond the pen's 16, so it misses although the
    // drawn line passes through it.
    EXPECT_FALSE(Gum::raakt(*s, {50, 0}));
    // The single point (50, 10) is 10 away, under 16: a hit.
    EXPECT_TRUE(Gum::raakt(*streep(Stuk::pen, {{50, 10}}), {50, 0})); // a dot
}

TEST(Gum, HitsKeepListOrder) {
    const auto a = streep(Stuk::pen, {{0, 0}});
    const auto b = streep(Stuk::pen, {{300, 300}});
    const auto c = streep(Stuk::markeer, {{20, 0}});
    // From (5, 0), `a` is 5 away (under 16) and the highlighter `c` is 15 away (under 26), while
    // `b` is far off; `a` comes before `c` as in the input.
    EXPECT_EQ(Gum::treffers({a, b, c}, {5, 0}), (Strepen{a, c}));
    EXPECT_TRUE(Gum::treffers({a, b, c}, {150, 150}).isEmpty());
}

TEST(Gum, SkippingFarStrokesNeverChangesTheAnswer) {
    // The quick bounds test must agree with looking at every point.
    std::mt19937 rnd(3);
    std::uniform_real_distribution<qreal> plek(0, 400);
    for (int i = 0; i < 300; ++i) {
        QList<QPointF> punten;
        for (int j = 0; j < 1 + i % 7; ++j)
            punten.append({plek(rnd) / 4 + 150, plek(rnd) / 4 + 150});
        const auto s = streep(i % 3 ? Stuk::pen : Stuk::markeer, punten);
        const QPointF gum(plek(rnd), plek(rnd));
        bool verwacht = false;
        for (QPointF p : punten)
            verwacht |= std::hypot(p.x() - gum.x(), p.y() - gum.y()) < Gum::straal(*s);
        EXPECT_EQ(Gum::raakt(*s, gum), verwacht);
    }
}

TEST(Gum, TheSurfaceErasesExactlyWhatTheEraserTakes) {
    // The surface looks only at strokes whose ink comes near, found through
    // cells of its image: the same strokes must go, also once undoing an
    // erase has put strokes back on top and moved the others' places.
    std::mt19937 rnd(12);
    std::uniform_real_distribution<qreal> x(-20, 920), y(-20, 620), stap(-60, 60);
    for (const qreal schaal : {1.0, 1.5, 2.0}) {
        ProefBaas baas;
        // Random points reach 20 beyond each edge, so strokes partly off the surface are erased
        // too.
        Tekenvlak vlak(baas, QSizeF(900, 600), schaal);
        for (int i = 0; i < 300; ++i) {
            QList<QPointF> punten{{x(rnd), y(rnd)}};
            for (int j = 0; j < i % 6; ++j)
                punten.append(punten.last() + QPointF(stap(rnd), stap(rnd)));
            vlak.voegToe({streep(i % 3 ? Stuk::pen : Stuk::markeer, punten)});
        }
        baas.stuk = Stuk::gum;
        for (int i = 0; i < 200; ++i) {
            const QPointF plek(x(rnd), y(rnd));
            // The expectation is taken from a copy of the list before the press changes it.
            const Strepen voor = vlak.strepen(), verwacht = Gum::treffers(voor, plek);
            vlak.druk(plek, 0.55, false);
            vlak.laatLos();
            for (const StreepPtr& s : voor)
                ASSERT_EQ(vlak.strepen().contains(s), !verwacht.contains(s)) << "scale " << schaal;
            if (i % 4 == 3) baas.geschiedenis.maakOngedaan();
        }
    }
}
