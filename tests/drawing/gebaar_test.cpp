// Gestures on a surface as the teacher makes them: what the screen shows
// while they go on and after they end, however they end.
#include "drawing/bewaard.h"
#include "proefvlak.h"
#include "support/hulp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The ways a gesture can end.
enum class Einde { loslaten, anderGereedschap, verbergen, zweven, nieuweDruk };

struct Gebaren {
    ProefBaas baas;
    Tekenvlak vlak;
    ProefScherm scherm{vlak};
    std::mt19937 rnd{7};

    explicit Gebaren(qreal schaal) : vlak(baas, QSizeF(320, 240), schaal) {}

    qreal willekeurig(qreal van, qreal tot) { return std::uniform_real_distribution<qreal>(van, tot)(rnd); }
    int willekeurig(int van, int tot) { return std::uniform_int_distribution<int>(van, tot)(rnd); }

    void kies(Stuk stuk) {
        baas.stuk = stuk;
        vlak.gereedschapVeranderd();
    }

    // The screen as the surface repainted it, against everything drawn again.
    qsizetype afwijking() { return Hulp::verschil(scherm.beeld(), opScherm(vlak, true)); }

    // One gesture with the chosen tool: with the mouse, or with a tablet pen
    // whose pressure may overshoot its range; it wanders, sometimes stands
    // still, and ends in the given way. Checks the screen along the way.
    void gebaar(Einde einde) {
        const bool tablet = willekeurig(0, 2) == 0;
        SCOPED_TRACE(testing::Message() << "tool " << int(baas.stuk) << ", ending " << int(einde)
                                        << (tablet ? ", tablet" : ", mouse"));
        QPointF p(willekeurig(10.0, 310.0), willekeurig(10.0, 230.0));
        qreal richting = willekeurig(0.0, 6.28);
        const auto druk = [&] {
            return willekeurig(0, 5) == 0 ? willekeurig(-1.0, 4.0) : willekeurig(0.0, 1.0);
        };
        const auto beweeg = [&](Qt::MouseButtons knoppen) {
            if (tablet)
                pen(vlak, QEvent::TabletMove, p, druk(), knoppen);
            else
                muis(vlak, QEvent::MouseMove, p, knoppen);
        };

        if (tablet)
            pen(vlak, QEvent::TabletPress, p, druk(), Qt::LeftButton);
        else
            muis(vlak, QEvent::MouseButtonPress, p, Qt::LeftButton);
        const int stappen = willekeurig(0, 150);
        for (int i = 1; i <= stappen; ++i) {
            if (willekeurig(0, 5) != 0) { // otherwise the same point again
                richting += willekeurig(-0.6, 0.6);
                p += QPointF(std::cos(richting), std::sin(richting)) * willekeurig(0.3, 5.0);
                p = QPointF(std::clamp(p.x(), 0.0, 320.0), std::clamp(p.y(), 0.0, 240.0));
            }
            beweeg(Qt::LeftButton);
            if (i % 17 == 0) {
                ASSERT_EQ(afwijking(), 0) << "move " << i;
            }
        }

        switch (einde) {
        case Einde::loslaten:
            break;
        case Einde::anderGereedschap: // a hotkey while the button is still down
            kies(baas.stuk == Stuk::pen ? Stuk::lasso : Stuk::pen);
            ASSERT_EQ(afwijking(), 0) << "after the tool change";
            p += QPointF(4, 4);
            beweeg(Qt::LeftButton);
            break;
        case Einde::verbergen:
            vlak.hide();
            vlak.show();
            break;
        case Einde::zweven: // the release went elsewhere; the next move comes without the button
            p += QPointF(2, 1);
            beweeg(Qt::NoButton);
            break;
        case Einde::nieuweDruk: // ... or the next press comes at once
            if (tablet)
                pen(vlak, QEvent::TabletPress, p, druk(), Qt::LeftButton);
            else
                muis(vlak, QEvent::MouseButtonPress, p, Qt::LeftButton);
            break;
        }
        if (einde != Einde::verbergen && einde != Einde::zweven) {
            if (tablet)
                pen(vlak, QEvent::TabletRelease, p, 0, Qt::NoButton);
            else
                muis(vlak, QEvent::MouseButtonRelease, p, Qt::NoButton);
        }
        ASSERT_EQ(afwijking(), 0) << "after the gesture";
        EXPECT_FALSE(vlak.bezig());
    }
};

} // namespace

class Gebaar_ : public ::testing::TestWithParam<qreal> {};

TEST_P(Gebaar_, TheScreenShowsWhatAFullRedrawShowsThroughEveryGesture) {
    Gebaren g(GetParam());
    ASSERT_EQ(g.afwijking(), 0);
    const Stuk stukken[] = {Stuk::pen, Stuk::pen,  Stuk::markeer, Stuk::markeer,
                            Stuk::gum, Stuk::knip, Stuk::lasso};
    for (int stap = 0; stap < 70; ++stap) {
        SCOPED_TRACE(stap);
        g.kies(stukken[g.willekeurig(0, 6)]);
        const int einde = g.willekeurig(0, 7);
        g.gebaar(einde < 4 ? Einde::loslaten : Einde(einde - 3));
        if (HasFatalFailure()) return;
        switch (g.willekeurig(0, 6)) {
        case 0:
            g.baas.geschiedenis.maakOngedaan();
            break;
        case 1:
            g.baas.geschiedenis.doeOpnieuw();
            break;
        case 2:
            if (g.willekeurig(0, 3) == 0)
                g.baas.geschiedenis.onthoud({Stap::Soort::eraf, &g.vlak, g.vlak.neemAlles()});
            break;
        default:
            break;
        }
        ASSERT_EQ(g.afwijking(), 0) << "after undo, redo or clearing";
    }
    // Every kind of gesture happened.
    EXPECT_FALSE(g.vlak.strepen().isEmpty());
    EXPECT_FALSE(g.baas.knippen.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, Gebaar_, ::testing::Values(1.0, 2.0, 1.5));

TEST(Gebaar, AStrokeThatLosesItsMouseUpIsFinishedAndRecorded) {
    struct Geval {
        const char* naam;
        Einde einde;
        int strepen; // after the ending and a release
    };
    for (const Geval& geval :
         {Geval{"tool change", Einde::anderGereedschap, 1}, Geval{"hiding", Einde::verbergen, 1},
          Geval{"move without the button", Einde::zweven, 1}, Geval{"a new press", Einde::nieuweDruk, 2}}) {
        SCOPED_TRACE(geval.naam);
        Gebaren g(2);
        g.kies(Stuk::pen);
        muis(g.vlak, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
        muis(g.vlak, QEvent::MouseMove, {90, 70}, Qt::LeftButton);
        muis(g.vlak, QEvent::MouseMove, {130, 60}, Qt::LeftButton);
        switch (geval.einde) {
        case Einde::anderGereedschap:
            g.kies(Stuk::knip);
            muis(g.vlak, QEvent::MouseMove, {200, 100}, Qt::LeftButton); // nothing more is drawn or selected
            break;
        case Einde::verbergen:
            g.vlak.hide();
            g.vlak.show();
            break;
        case Einde::zweven:
            muis(g.vlak, QEvent::MouseMove, {200, 100}, Qt::NoButton);
            break;
        default:
            muis(g.vlak, QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton);
            break;
        }
        ASSERT_FALSE(g.vlak.strepen().isEmpty());
        EXPECT_EQ(g.vlak.strepen().first()->punten().size(), 3);
        EXPECT_EQ(g.baas.geschiedenis.terug().size(), 1); // undo sees it
        EXPECT_EQ(g.afwijking(), 0);
        muis(g.vlak, QEvent::MouseButtonRelease, {200, 100}, Qt::NoButton);
        EXPECT_EQ(g.vlak.strepen().size(), geval.strepen);
        EXPECT_EQ(g.baas.geschiedenis.terug().size(), geval.strepen);
        EXPECT_TRUE(g.baas.knippen.isEmpty());

        // The eraser takes it, and undo brings it back.
        g.kies(Stuk::gum);
        muis(g.vlak, QEvent::MouseButtonPress, {90, 70}, Qt::LeftButton);
        muis(g.vlak, QEvent::MouseButtonRelease, {90, 70}, Qt::NoButton);
        EXPECT_EQ(g.vlak.strepen().size(), geval.strepen - 1);
        g.baas.geschiedenis.maakOngedaan();
        EXPECT_EQ(g.vlak.strepen().size(), geval.strepen);
        EXPECT_EQ(g.afwijking(), 0);
    }
}

TEST(Gebaar, ASelectionThatLosesItsMouseUpIsDroppedWithoutClipping) {
    Gebaren g(2);
    g.kies(Stuk::lasso);
    muis(g.vlak, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    muis(g.vlak, QEvent::MouseMove, {150, 60}, Qt::LeftButton);
    muis(g.vlak, QEvent::MouseMove, {120, 160}, Qt::LeftButton);
    g.kies(Stuk::wijs); // Escape with the button still down
    EXPECT_FALSE(g.vlak.bezig());
    EXPECT_EQ(g.afwijking(), 0);
    g.kies(Stuk::lasso);
    muis(g.vlak, QEvent::MouseMove, {60, 150}, Qt::LeftButton);
    muis(g.vlak, QEvent::MouseButtonRelease, {60, 150}, Qt::NoButton);
    EXPECT_TRUE(g.baas.knippen.isEmpty());
    EXPECT_EQ(g.afwijking(), 0);
}

TEST(Gebaar, TabletPressureBeyondItsRangeDrawsNoWiderThanFullPressure) {
    // A device far beyond its declared range, and ones that report nothing finite.
    Gebaren g(2);
    g.kies(Stuk::pen);
    const qreal drukken[] = {20.0, std::numeric_limits<qreal>::infinity(),
                             std::numeric_limits<qreal>::quiet_NaN()};
    const qreal hoogten[] = {60, 140, 200};
    for (int i = 0; i < 3; ++i) {
        pen(g.vlak, QEvent::TabletPress, {40, hoogten[i]}, drukken[i], Qt::LeftButton);
        for (const qreal x : {100.0, 160.0, 220.0})
            pen(g.vlak, QEvent::TabletMove, {x, hoogten[i]}, drukken[i], Qt::LeftButton);
        pen(g.vlak, QEvent::TabletRelease, {220, hoogten[i]}, 0, Qt::NoButton);
    }
    // A dot beside each line, then erased: the cache repaints the tiles around
    // the dot, where a line wider than the widest pen would reach.
    const auto stip = [&](int i) { return QPointF(200, hoogten[i] + 20); };
    for (int i = 0; i < 3; ++i) {
        g.vlak.druk(stip(i), 0.55, false);
        g.vlak.laatLos();
    }
    g.kies(Stuk::gum);
    for (int i = 0; i < 3; ++i) {
        g.vlak.druk(stip(i), 0.55, false);
        g.vlak.laatLos();
    }
    ASSERT_EQ(g.vlak.strepen().size(), 3);
    EXPECT_EQ(Hulp::verschil(opScherm(g.vlak, false), opScherm(g.vlak, true)), 0);
    EXPECT_EQ(g.afwijking(), 0);
    for (const StreepPtr& s : g.vlak.strepen())
        for (const qreal d : s->druk())
            EXPECT_EQ(d, 1.0);
}

// What a move costs at either length is a figure of bench/inkt_bench (markeerSleep, lassoSleep).
TEST(Gebaar, AMoveOfALongHighlighterOrLassoRepaintsNoMoreThanOneOfAShortOne) {
    // A full screen at scale 2. The largest part of it that one of many moves repaints, at two
    // lengths of the same kind of gesture.
    const auto zet = [](Stuk stuk, int lengte) {
        ProefBaas baas;
        baas.stuk = stuk;
        Tekenvlak vlak(baas, QSizeF(1920, 1080), 2);
        QImage scherm(3840, 2160, QImage::Format_ARGB32_Premultiplied);
        scherm.setDevicePixelRatio(2);
        QPainter p(&scherm);
        // Slowly across the board in waves; or round the middle of the screen,
        // three quarters of the way in `lengte` points.
        const auto punt = [&](int i) {
            const qreal hoek = i * 4.7 / lengte;
            return stuk == Stuk::markeer ? QPointF(100 + i * 0.5, 540 + 300 * std::sin(i / 150.0))
                                         : QPointF(960 + 800 * std::cos(hoek), 540 + 420 * std::sin(hoek));
        };
        vlak.druk(punt(0), 0.55, false);
        for (int i = 1; i < lengte; ++i)
            vlak.sleep(punt(i), 0.55);
        qreal grootste = 0;
        for (int i = lengte; i < lengte + 40; ++i) {
            const QRegion vuil = vlak.sleep(punt(i), 0.55);
            vlak.schilder(p, vuil);
            qreal oppervlak = 0;
            for (const QRect& r : vuil)
                oppervlak += qreal(r.width()) * r.height();
            grootste = std::max(grootste, oppervlak / (1920.0 * 1080));
        }
        return grootste;
    };
    for (const Stuk stuk : {Stuk::markeer, Stuk::lasso}) {
        SCOPED_TRACE(stuk == Stuk::markeer ? "highlighter" : "lasso");
        const qreal kort = zet(stuk, 300);
        const qreal lang = zet(stuk, 3000);
        // A move repaints the little that changed, not the screen nor the whole gesture.
        EXPECT_LT(kort, 0.05);
        EXPECT_LT(lang, 0.05);
    }
}

TEST(Gebaar, SelectionEdgesAreDashedEightOnSixOff) {
    for (const Stuk stuk : {Stuk::knip, Stuk::lasso}) {
        SCOPED_TRACE(stuk == Stuk::knip ? "box" : "lasso");
        ProefBaas baas;
        baas.stuk = stuk;
        Tekenvlak vlak(baas, QSizeF(320, 240), 4);
        // From (20, 100) to the right along the bottom edge, where the dashes begin.
        vlak.druk({20, 100}, 0.55, false);
        for (int x = 21; x <= 300; ++x)
            vlak.sleep({qreal(x), 100}, 0.55);
        vlak.sleep({300, 200}, 0.55);
        const QImage beeld = opScherm(vlak, false);
        const int rij = (240 - 100) * 4;
        const QColor rood(224, 72, 15);
        QList<int> lopen; // alternately on and off, in pixels
        bool aan = true;
        int lengte = 0;
        for (int x = 20 * 4; x < 290 * 4; ++x) {
            const bool hier = beeld.pixelColor(x, rij).red() > 200;
            if (hier == aan) {
                ++lengte;
                continue;
            }
            lopen.append(lengte);
            aan = hier;
            lengte = 1;
        }
        ASSERT_GE(lopen.size(), 10);
        for (qsizetype i = 0; i < lopen.size(); ++i)
            EXPECT_NEAR(lopen[i] / 4.0, i % 2 == 0 ? 8.0 : 6.0, 0.5) << "run " << i;
    }
}

// While a selection is dragged, the pixels the clip will take show nothing of
// it: clear inside (as when pointing), the dim and the dashed edge outside,
// and no explanation anywhere. The screen can then be grabbed with the
// selection still shown. A lasso that goes round twice counts as inside
// there too, as the clip's mask takes it.
TEST(Gebaar, TheSelectionDrawsNothingOnThePixelsTheClipTakes) {
    for (const qreal schaal : {1.0, 2.0, 1.5}) {
        for (const Stuk stuk : {Stuk::knip, Stuk::lasso}) {
            SCOPED_TRACE(testing::Message() << (stuk == Stuk::knip ? "box" : "lasso") << " at " << schaal);
            ProefBaas baas;
            baas.stuk = stuk;
            Tekenvlak vlak(baas, QSizeF(320, 240), schaal);
            ProefScherm scherm(vlak);
            vlak.gereedschapVeranderd();
            const auto donkerBlauw = [](const QImage& b) { // the explanation's navy
                qsizetype n = 0;
                for (int y = 0; y < b.height(); ++y)
                    for (int x = 0; x < b.width(); ++x) {
                        const QColor c = b.pixelColor(x, y);
                        n += c.alpha() > 200 && c.blue() > c.red() + 20;
                    }
                return n;
            };
            ASSERT_GT(donkerBlauw(scherm.beeld()), 100) << "the explanation shows before the drag";

            // Inside: device pixels whose centres the selection covers (for the lasso, well inside).
            std::function<bool(QPointF)> binnen;
            const QPointF m(160.3, 120.2); // surface points
            if (stuk == Stuk::knip) {
                const QPointF a(20.3, 30.6), b(300.2, 228.1);
                muis(vlak, QEvent::MouseButtonPress, a, Qt::LeftButton);
                muis(vlak, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
                muis(vlak, QEvent::MouseMove, b, Qt::LeftButton);
                // The whole pixels around the box, in widget device pixels (y down).
                const QRectF px(QPointF(std::floor(a.x() * schaal), std::floor((240 - b.y()) * schaal)),
                                QPointF(std::ceil(b.x() * schaal), std::ceil((240 - a.y()) * schaal)));
                binnen = [px](QPointF c) { return px.contains(c); };
            } else {
                // A circle round twice, the second time a little smaller.
                muis(vlak, QEvent::MouseButtonPress, m + QPointF(100, 0), Qt::LeftButton);
                for (int i = 1; i <= 160; ++i) {
                    const double t = 2 * M_PI * i / 80, r = i <= 80 ? 100 : 96;
                    muis(vlak, QEvent::MouseMove, m + QPointF(r * std::cos(t), r * std::sin(t)),
                         Qt::LeftButton);
                }
                binnen = [&](QPointF c) {
                    const QPointF v(c.x() / schaal, 240 - c.y() / schaal);
                    return std::hypot(v.x() - m.x(), v.y() - m.y()) < 95;
                };
            }
            ASSERT_TRUE(vlak.bezig());
            const QImage beeld = scherm.beeld();
            EXPECT_EQ(donkerBlauw(beeld), 0) << "the explanation shows during the drag";
            qsizetype in = 0, fout = 0, dim = 0;
            for (int y = 0; y < beeld.height(); ++y)
                for (int x = 0; x < beeld.width(); ++x) {
                    const QColor c = beeld.pixelColor(x, y);
                    if (binnen(QPointF(x + 0.5, y + 0.5))) {
                        ++in;
                        fout += c.alpha() > 2; // the pointing tool's near-clear background
                    } else {
                        dim += c.alpha() >= 25;
                    }
                }
            EXPECT_GT(in, 1000);
            EXPECT_EQ(fout, 0) << "pixels inside show the selection";
            EXPECT_GT(dim, 1000);
            EXPECT_EQ(Hulp::verschil(beeld, opScherm(vlak, true)), 0);
        }
    }
}

// A move of a large box changes only the band along its edges (the inside stays
// clear, the dim outside): that band is all it repaints.
TEST(Gebaar, AMoveOfABoxRepaintsTheBandAlongItsEdgesNotTheBox) {
    for (const qreal schaal : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(schaal);
        ProefBaas baas;
        baas.stuk = Stuk::knip;
        Tekenvlak vlak(baas, QSizeF(1920, 1080), schaal);
        vlak.druk({100, 100}, 0.5, false);
        vlak.sleep({1500, 900}, 0.5);
        const QRegion vuil = vlak.sleep({1502, 903}, 0.5);
        qint64 oppervlak = 0;
        for (const QRect& r : vuil)
            oppervlak += qint64(r.width()) * r.height();
        // The box is 1400 × 800 points; its edges some 4,400 points long.
        EXPECT_GT(oppervlak, 0);
        EXPECT_LT(oppervlak, 4400 * 30) << "repainted " << oppervlak << " square points";
    }
}

// A tool change paints again only what looks different: the dim of the
// selection tools comes and goes over the whole screen, their explanation
// within its box, and the drawing tools look alike.
namespace {
// Everything a surface paints from now on.
struct Verf : QObject {
    QRegion geverfd;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) geverfd += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};
} // namespace

TEST(Gebaar, AToolChangeRepaintsOnlyWhatLooksDifferent) {
    Verf verf;
    Gebaren g(2.0);
    g.scherm.beeld(); // the first paint
    g.vlak.installEventFilter(&verf);
    const QRegion alles(g.vlak.rect());
    struct Geval {
        Stuk naar;
        enum { niets, deel, alles } verwacht;
    };
    const Geval gevallen[] = {{Stuk::markeer, Geval::niets}, {Stuk::gum, Geval::niets},
                              {Stuk::wijs, Geval::niets},    {Stuk::knip, Geval::alles},
                              {Stuk::lasso, Geval::deel},    {Stuk::pen, Geval::alles}};
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(int(geval.naar));
        verf.geverfd = {};
        g.kies(geval.naar);
        EXPECT_EQ(g.afwijking(), 0);
        switch (geval.verwacht) {
        case Geval::niets:
            EXPECT_TRUE(verf.geverfd.isEmpty());
            break;
        case Geval::deel:
            EXPECT_FALSE(verf.geverfd.isEmpty());
            EXPECT_LT(verf.geverfd.boundingRect().height(), g.vlak.height() / 2);
            break;
        case Geval::alles:
            EXPECT_EQ(verf.geverfd, alles);
            break;
        }
    }
    g.vlak.removeEventFilter(&verf);
}

// Clearing and undoing the clear repaint where the ink was, not the screen,
// whether the cleared image was kept or the strokes are drawn again.
TEST(Gebaar, ClearAndItsUndoRepaintOnlyWhereTheInkWas) {
    for (const bool bewaard : {true, false}) {
        SCOPED_TRACE(bewaard ? "image kept" : "strokes drawn again");
        Gebaren g(2.0);
        g.kies(Stuk::pen);
        const QRectF hoek(20, 20, 60, 40); // bottom left, in surface points
        for (int i = 0; i < 5; ++i) {
            g.vlak.druk(hoek.topLeft() + QPointF(i * 10, 0), 0.55, false);
            g.vlak.sleep(hoek.bottomRight() - QPointF(0, i * 5), 0.55);
            g.vlak.laatLos();
        }
        ASSERT_EQ(g.afwijking(), 0);
        Verf verf;
        g.vlak.installEventFilter(&verf);
        const qint64 budget = Bewaarde::gedeeld().budget();
        if (!bewaard) Bewaarde::gedeeld().zetBudget(0);
        g.baas.geschiedenis.onthoud({Stap::Soort::eraf, &g.vlak, g.vlak.neemAlles()});
        EXPECT_EQ(g.afwijking(), 0);
        g.baas.geschiedenis.maakOngedaan();
        EXPECT_EQ(g.afwijking(), 0);
        Bewaarde::gedeeld().zetBudget(budget);
        g.vlak.removeEventFilter(&verf);
        EXPECT_EQ(g.vlak.strepen().size(), 5);
        // The ink lies within 150 × 130 points of the bottom-left corner of a 320 × 240 surface.
        EXPECT_FALSE(verf.geverfd.isEmpty());
        EXPECT_TRUE(QRect(0, g.vlak.height() - 130, 150, 130).contains(verf.geverfd.boundingRect()))
            << verf.geverfd.boundingRect().x() << "," << verf.geverfd.boundingRect().y() << " "
            << verf.geverfd.boundingRect().width() << "x" << verf.geverfd.boundingRect().height();
    }
}
