// The controller's operations on overlays over screens given to it.
#include "app/gereedschap.h"
#include "drawing/laag.h"
#include "drawing/proefvlak.h"
#include "drawing/tekenvlak.h"
#include "support/hulp.h"

#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

Scherm scherm(qreal x, qreal y, qreal w, qreal h) {
    Scherm s;
    s.frame = QRectF(x, y, w, h);
    s.zicht = s.frame;
    s.naam = QString("proef-%1").arg(x);
    return s;
}

// Fixture with two side-by-side screens, 400 by 300 at the origin and 300 by 200 at x 400.
// `schermen` is declared before `g`, so it exists when the controller is built. The controller
// reads the list through the lambda, so a test edits `schermen` and calls maakLagen again to act
// out a change of screens.
struct Opstelling {
    QList<Scherm> schermen{scherm(0, 0, 400, 300), scherm(400, 0, 300, 200)};
    Gereedschap g{[this] { return schermen; }};
    // Built here so every test starts with one overlay per screen, in pointing mode and letting
    // clicks through.
    Opstelling() { g.maakLagen(); }

    // The drawing surface of overlay i, fetched again on each call because maakLagen may put a new
    // overlay at that index.
    Tekenvlak* vlak(int i) { return g.lagen()[i]->vlak(); }
    // A pen stroke through the surface's input steps.
    StreepPtr trek(int scherm, QPointF van, QPointF naar) {
        // Choosing the pen while it is already chosen would switch back to pointing, as the first
        // test shows, so it is chosen only when it is not active.
        if (g.gekozen() != Stuk::pen) g.kies(Stuk::pen);
        // A press, one drag and a release make a stroke of two points.
        vlak(scherm)->druk(van, 0.55, false);
        vlak(scherm)->sleep(naar, 0.55);
        vlak(scherm)->laatLos();
        // The newest stroke is the one just finished; tests compare these pointers by identity,
        // not by their points.
        return vlak(scherm)->strepen().last();
    }
};

} // namespace

// Choosing the active tool again returns to wijs, while choosing wijs when already pointing leaves
// it at wijs.
TEST(Gereedschap, ChoosingTheChosenToolAgainReturnsToPointing) {
    Opstelling o;
    o.g.kies(Stuk::pen);
    EXPECT_EQ(o.g.gekozen(), Stuk::pen);
    o.g.kies(Stuk::markeer);
    EXPECT_EQ(o.g.gekozen(), Stuk::markeer);
    o.g.kies(Stuk::markeer);
    EXPECT_EQ(o.g.gekozen(), Stuk::wijs);
    o.g.kies(Stuk::wijs);
    EXPECT_EQ(o.g.gekozen(), Stuk::wijs);
}

// Qt::WindowTransparentForInput is set on every overlay only while wijs is chosen, so clicks reach
// the windows underneath; any drawing tool clears it on all overlays at once.
TEST(Gereedschap, OverlaysLetClicksThroughExactlyWhilePointing) {
    Opstelling o;
    auto doorklikbaar = [&](int i) {
        return o.g.lagen()[i]->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput);
    };
    EXPECT_TRUE(doorklikbaar(0) && doorklikbaar(1));
    o.g.kies(Stuk::gum);
    EXPECT_FALSE(doorklikbaar(0) || doorklikbaar(1));
    o.g.kies(Stuk::gum);
    EXPECT_TRUE(doorklikbaar(0) && doorklikbaar(1));
}

// volgendeKleur always selects the pen, even from the marker. The index runs 1, 2, 3 and wraps to
// 0, so there are four colours. The five signals are one for choosing the marker and one for each
// of the four steps.
TEST(Gereedschap, NextColourCyclesAndPicksThePen) {
    Opstelling o;
    QSignalSpy veranderd(&o.g, &Gereedschap::veranderd);
    o.g.kies(Stuk::markeer);
    for (int verwacht : {1, 2, 3, 0}) {
        o.g.volgendeKleur();
        EXPECT_EQ(o.g.kleurNr(), verwacht);
        EXPECT_EQ(o.g.gekozen(), Stuk::pen); // never toggles the pen off
    }
    EXPECT_EQ(o.g.penKleur(), QColor(214, 58, 111));
    EXPECT_EQ(veranderd.count(), 5);
}

// Stroke a keeps colour 0 after the colour changes; only strokes begun later take colour 1.
TEST(Gereedschap, ColourOfAStrokeIsFixedWhenItBegins) {
    Opstelling o;
    const StreepPtr a = o.trek(0, {10, 10}, {50, 50});
    o.g.volgendeKleur();
    const StreepPtr b = o.trek(0, {10, 10}, {50, 50});
    EXPECT_EQ(a->kleur, Gereedschap::kleuren()[0]);
    EXPECT_EQ(b->kleur, Gereedschap::kleuren()[1]);
}

// Hiding forces wijs and hides the overlay windows, but the stroke and its single undo step
// survive a hide and a show.
TEST(Gereedschap, HidingReturnsToPointingAndKeepsInkAndHistory) {
    Opstelling o;
    o.trek(0, {10, 10}, {50, 50});
    o.g.kies(Stuk::markeer);
    o.g.zetVerborgen(true);
    EXPECT_TRUE(o.g.verborgen());
    EXPECT_EQ(o.g.gekozen(), Stuk::wijs);
    EXPECT_FALSE(o.g.lagen()[0]->isVisible());
    o.g.zetVerborgen(false);
    EXPECT_TRUE(o.g.lagen()[0]->isVisible());
    EXPECT_EQ(o.vlak(0)->strepen().size(), 1);
    EXPECT_EQ(o.g.terug().size(), 1);
}

// A clip by its hot key while Brimvel is hidden: one state afterwards, every
// overlay shown and not hidden, so that the next hide hides. Other tools bring
// only the toolbar, and Brimvel stays hidden.
TEST(Gereedschap, AClipToolChosenWhileHiddenBringsEveryOverlayBack) {
    // keuze is true for knip and lasso. Chosen while hidden, these end the hidden state and show
    // both overlays, and returning to wijs keeps them shown. The pen changes neither.
    for (const Stuk stuk : {Stuk::knip, Stuk::lasso, Stuk::pen}) {
        const bool keuze = stuk != Stuk::pen;
        Opstelling o;
        o.g.zetVerborgen(true);
        o.g.kies(stuk);
        EXPECT_EQ(o.g.verborgen(), !keuze);
        EXPECT_EQ(o.g.lagen()[0]->isVisible(), keuze);
        EXPECT_EQ(o.g.lagen()[1]->isVisible(), keuze);
        o.g.kies(Stuk::wijs); // the clip ends
        EXPECT_EQ(o.g.verborgen(), !keuze);
        EXPECT_EQ(o.g.lagen()[0]->isVisible(), keuze);
        EXPECT_EQ(o.g.lagen()[1]->isVisible(), keuze);
    }
}

TEST(Gereedschap, StartWithStilStaysHiddenOnlyForTheExactArgument) {
    // Only the exact argument "--stil", in any position, starts hidden; "--stilte" does not.
    // start() builds the overlays itself, without maakLagen, and leaves wijs chosen.
    for (const auto& [argumenten, verborgen] : {std::pair{QStringList{"brimvel", "--x", "--stil"}, true},
                                                std::pair{QStringList{"brimvel", "--stilte"}, false}}) {
        QList<Scherm> schermen{scherm(0, 0, 400, 300)};
        Gereedschap g([&] { return schermen; }, argumenten);
        g.start();
        EXPECT_EQ(g.verborgen(), verborgen) << argumenten.join(' ').toStdString();
        EXPECT_EQ(g.lagen().size(), 1);
        EXPECT_EQ(g.lagen()[0]->isVisible(), !verborgen);
        EXPECT_EQ(g.gekozen(), Stuk::wijs);
    }
}

// After two strokes, undoing twice and redoing once brings back only a, so b waits on the redo
// stack. The new stroke then empties that stack, and the later doeOpnieuw cannot bring b back.
TEST(Gereedschap, UndoAndRedoFollowTheHistory) {
    Opstelling o;
    const StreepPtr a = o.trek(0, {10, 10}, {50, 50});
    const StreepPtr b = o.trek(0, {60, 10}, {90, 50});
    o.g.maakOngedaan();
    o.g.maakOngedaan();
    o.g.doeOpnieuw();
    EXPECT_EQ(o.vlak(0)->strepen(), Strepen{a});
    EXPECT_EQ(o.g.opnieuw().size(), 1); // B can still come back

    // A new stroke ends redoing.
    o.trek(0, {10, 90}, {50, 90});
    EXPECT_TRUE(o.g.opnieuw().isEmpty());
    o.g.doeOpnieuw();
    EXPECT_FALSE(o.vlak(0)->strepen().contains(b));
}

// Undo and redo on empty stacks emit no veranderd signal.
TEST(Gereedschap, EmptyStacksChangeNothing) {
    Opstelling o;
    QSignalSpy veranderd(&o.g, &Gereedschap::veranderd);
    o.g.maakOngedaan();
    o.g.doeOpnieuw();
    EXPECT_EQ(veranderd.count(), 0);
}

// The eraser press at (11, 10) touches a, which spans x 10 to 12, but not b. Undoing the erase
// appends a after b, on top, rather than at its old index.
TEST(Gereedschap, UndoneEraseComesBackOnTop) {
    Opstelling o;
    const StreepPtr a = o.trek(0, {10, 10}, {12, 10});
    const StreepPtr b = o.trek(0, {100, 100}, {102, 100});
    o.g.kies(Stuk::gum);
    o.vlak(0)->druk({11, 10}, 0.55, false);
    o.vlak(0)->laatLos();
    EXPECT_EQ(o.vlak(0)->strepen(), Strepen{b});
    o.g.maakOngedaan();
    EXPECT_EQ(o.vlak(0)->strepen(), (Strepen{b, a}));
}

// The press at (13, 10) is close enough to reach both a (x 10 to 12) and b (x 14 to 16), and the
// drag far away erases nothing more. The history holds 2 strokes plus 1 erase, so 3 steps, and a
// single undo restores both in their order a, b.
TEST(Gereedschap, OneEraseOfOverlappingStrokesIsOneStep) {
    Opstelling o;
    const StreepPtr a = o.trek(0, {10, 10}, {12, 10});
    const StreepPtr b = o.trek(0, {14, 10}, {16, 10});
    o.g.kies(Stuk::gum);
    o.vlak(0)->druk({13, 10}, 0.55, false);
    o.vlak(0)->sleep({200, 200}, 0.55); // erases nothing more
    o.vlak(0)->laatLos();
    EXPECT_TRUE(o.vlak(0)->strepen().isEmpty());
    EXPECT_EQ(o.g.terug().size(), 3);
    o.g.maakOngedaan();
    EXPECT_EQ(o.vlak(0)->strepen(), (Strepen{a, b}));
}

// a and b have equal points. Choosing the pen from the eraser selects it instead of toggling. Undo
// must remove b, the pointer last added, not the first stroke whose points match.
TEST(Gereedschap, UndoTakesTheStrokeItselfNotAnEqualOne) {
    Opstelling o;
    const StreepPtr a = o.trek(0, {10, 10}, {50, 50});
    const StreepPtr b = o.trek(0, {10, 10}, {50, 50});
    ASSERT_EQ(a->punten(), b->punten());
    o.g.kies(Stuk::gum);
    o.g.kies(Stuk::pen);
    o.g.maakOngedaan();
    EXPECT_EQ(o.vlak(0)->strepen(), Strepen{a});
}

// Clearing with no ink records no step and emits no signal. With ink on both screens, it adds one
// step per screen, so 2 strokes plus 2 clears make 4 steps, and it leaves the redo stack empty.
TEST(Gereedschap, ClearingRecordsOneStepPerScreenWithInk) {
    Opstelling o;
    QSignalSpy veranderd(&o.g, &Gereedschap::veranderd);
    o.g.wisAlles(); // nothing to clear
    EXPECT_TRUE(o.g.terug().isEmpty());
    EXPECT_EQ(veranderd.count(), 0);

    const StreepPtr a = o.trek(0, {10, 10}, {50, 50});
    const StreepPtr b = o.trek(1, {10, 10}, {50, 50});
    o.g.maakOngedaan();
    o.g.doeOpnieuw();
    o.g.wisAlles();
    EXPECT_FALSE(o.g.heeftInkt());
    EXPECT_EQ(o.g.terug().size(), 4);
    EXPECT_TRUE(o.g.opnieuw().isEmpty());

    // The clear of screen 1 was recorded after that of screen 0, so it is undone first.
    o.g.maakOngedaan(); // the later screen first
    EXPECT_TRUE(o.vlak(0)->strepen().isEmpty());
    EXPECT_EQ(o.vlak(1)->strepen(), Strepen{b});
    o.g.maakOngedaan();
    EXPECT_EQ(o.vlak(0)->strepen(), Strepen{a});
}

TEST(Gereedschap, AScreenThatGoesAndComesBackGetsItsInkAndUndoBack) {
    Opstelling o;
    const StreepPtr a = o.trek(0, {10, 10}, {50, 50});
    const StreepPtr b = o.trek(1, {10, 10}, {50, 50});
    o.g.kies(Stuk::markeer);
    // The main overlay's pointer is kept so the test can check that the same window object
    // survives the change.
    Laag* hoofd = o.g.lagen()[0];
    const Scherm projector = o.schermen[1];

    // The projector's cable comes loose: the main screen keeps its window, ink and undo.
    o.schermen.removeLast();
    o.g.maakLagen();
    ASSERT_EQ(o.g.lagen().size(), 1);
    // Removing a screen keeps the remaining overlay object, and the undo stack still holds both
    // steps, including the stroke on the screen that went.
    EXPECT_EQ(o.g.lagen()[0], hoofd);
    EXPECT_EQ(o.vlak(0)->strepen(), Strepen{a});
    EXPECT_EQ(o.g.terug().size(), 2);

    // Something else on that connector (another resolution) is another screen: no ink there.
    o.schermen.append(scherm(400, 0, 320, 200));
    o.g.maakLagen();
    ASSERT_EQ(o.g.lagen().size(), 2);
    EXPECT_TRUE(o.vlak(1)->strepen().isEmpty());

    // The projector as it was: its ink is back, and undo takes both strokes in turn.
    o.schermen[1] = projector;
    // The exact earlier screen gets b back. The two opScherm renderings of the new overlay do not
    // differ, the marker is still chosen, and the new window is not click-through because a
    // drawing tool is active.
    o.g.maakLagen();
    ASSERT_EQ(o.g.lagen().size(), 2);
    EXPECT_EQ(o.vlak(1)->strepen(), Strepen{b});
    EXPECT_EQ(Hulp::verschil(opScherm(*o.vlak(1), false), opScherm(*o.vlak(1), true)), 0);
    EXPECT_EQ(o.g.gekozen(), Stuk::markeer);
    EXPECT_FALSE(o.g.lagen()[1]->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    // Undo takes b from screen 1 first, then a from screen 0, in the order they were drawn.
    o.g.maakOngedaan();
    EXPECT_TRUE(o.vlak(1)->strepen().isEmpty());
    o.g.maakOngedaan();
    EXPECT_TRUE(o.vlak(0)->strepen().isEmpty());
}

TEST(Gereedschap, AScreenWhoseScaleChangesKeepsItsInkOnANewOverlay) {
    Opstelling o;
    const StreepPtr a = o.trek(1, {10, 10}, {50, 50});
    // Only the scale changes: the ink moves to an overlay whose image has scale 2, and undo still
    // reaches the stroke.
    o.schermen[1].schaal = 2;
    o.g.maakLagen();
    ASSERT_EQ(o.g.lagen().size(), 2);
    EXPECT_EQ(o.vlak(1)->strepen(), Strepen{a});
    EXPECT_EQ(o.vlak(1)->inktbeeld().schaal(), 2);
    EXPECT_EQ(Hulp::verschil(opScherm(*o.vlak(1), false), opScherm(*o.vlak(1), true)), 0);
    o.g.maakOngedaan();
    EXPECT_TRUE(o.vlak(1)->strepen().isEmpty());
}

TEST(Gereedschap, ScreenChangeWhileHiddenKeepsTheNewOverlaysHidden) {
    Opstelling o;
    o.g.zetVerborgen(true);
    o.schermen.removeLast();
    // Overlays rebuilt while hidden stay hidden until heropen shows them and ends the hidden
    // state.
    o.g.maakLagen();
    ASSERT_EQ(o.g.lagen().size(), 1);
    EXPECT_FALSE(o.g.lagen()[0]->isVisible());
    o.g.heropen();
    EXPECT_TRUE(o.g.lagen()[0]->isVisible());
    EXPECT_FALSE(o.g.verborgen());
}

TEST(Gereedschap, SelectionHandsOverTheBoxInGlobalPoints) {
    // A screen to the left of the main one: global x values are negative.
    Opstelling o;
    // Screen 1 spans global x -300 to 0 and y 50 to 250, so a local point (x, y) is global (x -
    // 300, y + 50).
    o.schermen = {scherm(0, 0, 400, 300), scherm(-300, 50, 300, 200)};
    o.g.maakLagen();
    QSignalSpy knip(&o.g, &Gereedschap::knipGevraagd);
    o.g.kies(Stuk::knip);
    Tekenvlak* v = o.vlak(1);
    v->druk({250, 20}, 0.55, false); // bottom right
    // A press and release without a drag sends no selection and keeps knip chosen.
    v->laatLos();                    // a click: nothing
    EXPECT_EQ(knip.count(), 0);
    EXPECT_EQ(o.g.gekozen(), Stuk::knip);

    v->druk({250, 20}, 0.55, false);
    v->sleep({100, 90}, 0.55);
    // Only the corners of the drag count, not the point in between. Local x 40 to 250 and y 20 to
    // 150 become global x -260 to -50 and y 70 to 200. The list starts at the pressed corner's x
    // with the smaller y and goes round.
    v->sleep({40, 150}, 0.55); // top left
    v->laatLos();
    ASSERT_EQ(knip.count(), 1);
    const auto vorm = knip[0][0].value<QList<QPointF>>();
    EXPECT_EQ(vorm, (QList<QPointF>{{-50, 70}, {-260, 70}, {-260, 200}, {-50, 200}}));
    // The second argument is false for the box.
    EXPECT_FALSE(knip[0][1].toBool());

    o.g.kies(Stuk::lasso);
    v->druk({10, 10}, 0.55, false);
    v->sleep({20, 30}, 0.55);
    v->laatLos();
    ASSERT_EQ(knip.count(), 2);
    // The lasso hands over its press and drag points, (10, 10) and (20, 30), moved to (-290, 60)
    // and (-280, 80); the release adds none. Its second argument is true.
    EXPECT_EQ(knip[1][0].value<QList<QPointF>>(), (QList<QPointF>{{-290, 60}, {-280, 80}}));
    EXPECT_TRUE(knip[1][1].toBool());
}

TEST(Gereedschap, AStrokeBeingDrawnWhenTheOverlaysHideOrAreRebuiltIsKeptAsInk) {
    // Its mouse-up never comes: the hidden overlay does not see it, and a
    // rebuilt one is a new window.
    for (const bool verbergen : {true, false}) {
        SCOPED_TRACE(verbergen ? "hidden and shown again" : "screens changed");
        Opstelling o;
        o.g.kies(Stuk::pen);
        // The release never arrives, so only the press and drag make points.
        o.vlak(0)->druk({10, 10}, 0.55, false);
        o.vlak(0)->sleep({50, 50}, 0.55);
        if (verbergen) {
            o.g.zetVerborgen(true);
            o.g.zetVerborgen(false);
            EXPECT_EQ(o.g.terug().size(), 1); // undo sees it
        } else {
            o.g.maakLagen(); // the same screens: the overlays, ink and history stay
        }
        // Either way the half-drawn stroke is committed with its two points and counts as ink.
        ASSERT_EQ(o.vlak(0)->strepen().size(), 1);
        EXPECT_EQ(o.vlak(0)->strepen()[0]->punten().size(), 2);
        EXPECT_TRUE(o.g.heeftInkt()); // "clear everything" is enabled
        o.g.wisAlles();
        EXPECT_FALSE(o.g.heeftInkt());
        o.g.kies(Stuk::pen);
        o.vlak(0)->druk({200, 100}, 0.55, false); // the next stroke is a stroke of its own
        o.vlak(0)->laatLos();
        // After clearing, the next press starts a stroke of its own with one point and is not
        // appended to the stroke that was cut off.
        EXPECT_EQ(o.vlak(0)->strepen().size(), 1);
        EXPECT_EQ(o.vlak(0)->strepen()[0]->punten().size(), 1);
    }
}

TEST(Gereedschap, AStrokeStillBeingDrawnWhenAClipToolIsChosenIsKept) {
    Opstelling o;
    o.g.kies(Stuk::pen);
    o.vlak(0)->druk({10, 10}, 0.55, false);
    o.vlak(0)->sleep({50, 50}, 0.55);
    // The stroke is committed as one undo step when knip is chosen. The release that follows
    // neither duplicates it nor adds to it.
    o.g.kies(Stuk::knip); // a hotkey while the pen is down
    o.vlak(0)->laatLos();
    EXPECT_EQ(o.vlak(0)->strepen().size(), 1);
    EXPECT_EQ(o.g.terug().size(), 1);
}
