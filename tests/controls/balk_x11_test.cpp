// The toolbar on a real X server, clicked with the real pointer.
#include "basis/instellingen.h"
#include "basis/taal.h"
#include "controls/balk.h"
#include "controls/balkknop.h"
#include "controls/greep.h"
#include "support/nepbaas.h"
#include "support/x11.h"

#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

using namespace X11;

namespace {

struct BalkX11 : ::testing::Test {
    NepBaas baas;
    std::unique_ptr<Balk> balk;

    // Both stored toolbar coordinates are cleared before the Balk is built, so it opens in its
    // default place rather than one stored by an earlier test; the grip test below stores one.
    void SetUp() override {
        Instellingen::wis(Instellingen::balkX);
        Instellingen::wis(Instellingen::balkY);
        balk = std::make_unique<Balk>(baas, Schermen::lijst(), Balk::Elders{});
        balk->show();
        // The tests click by screen position, so the toolbar has to be shown before any of them
        // runs.
        ASSERT_TRUE(zichtbaar(balk.get()));
        // Somewhere neutral, so no earlier press lingers over a button.
        xdotool({"mousemove", "100", "100"});
        Hulp::draai(50);
    }
    // Finds the button whose object name is the symbol. findChild returns nullptr when none
    // matches, and the tests dereference the result directly.
    BalkKnop* knop(const char* symbool) const { return balk->findChild<BalkKnop*>(symbool); }
};

} // namespace

TEST_F(BalkX11, ADisabledButtonIgnoresClicks) {
    ASSERT_FALSE(knop("arrow.uturn.backward")->isEnabled());
    klik(midden(knop("arrow.uturn.backward")));
    // The empty check below cannot wait for a change, so this step comes before it.
    rondgang();
    EXPECT_TRUE(baas.oproepen.isEmpty());

    // Setting terug on the fake and then calling pas makes the toolbar pick up the new state. Only
    // after both is the same click expected to reach maakOngedaan.
    baas.terug = true;
    balk->pas();
    klik(midden(knop("arrow.uturn.backward")));
    // The click travels through the X server, so the result is polled rather than read at once.
    EXPECT_TRUE(Hulp::wachtTot([&] { return !baas.oproepen.isEmpty(); }));
    EXPECT_EQ(baas.oproepen, QStringList{"maakOngedaan"});
}

TEST_F(BalkX11, PressingAButtonAndReleasingElsewhereDoesNothing) {
    const QPoint pen = midden(knop("pencil"));
    const QPoint markeer = midden(knop("highlighter"));
    // Released over another button, and released off the toolbar.
    sleep({pen, pen + QPoint(10, 0), markeer});
    // This goes 200 pixels straight up from the pen's centre, which this test takes to be off the
    // toolbar.
    sleep({pen, pen + QPoint(0, -200)});
    rondgang();
    EXPECT_TRUE(baas.oproepen.isEmpty());

    // Out and back in before letting go: that still counts.
    sleep({pen, markeer, pen});
    EXPECT_TRUE(Hulp::wachtTot([&] { return !baas.oproepen.isEmpty(); }));
    EXPECT_EQ(baas.oproepen, QStringList{"kies pen"});
}

TEST_F(BalkX11, AClickOnTheGripWithoutDraggingStoresThePlace) {
    klik(midden(balk->findChild<Greep*>()));
    ASSERT_TRUE(Hulp::wachtTot([] { return Instellingen::getal(Instellingen::balkX).has_value(); }));
    // The stored place must equal the toolbar's own plek(), in both coordinates.
    EXPECT_EQ(*Instellingen::getal(Instellingen::balkX), balk->plek().x());
    EXPECT_EQ(*Instellingen::getal(Instellingen::balkY), balk->plek().y());
    EXPECT_TRUE(baas.oproepen.isEmpty());
}

TEST_F(BalkX11, TheTooltipAppearsAlsoWhenBrimvelIsNotActive) {
    const QPoint pen = midden(knop("pencil"));
    // The pointer only moves here and nothing is clicked, so the toolbar's window is never
    // activated.
    xdotool({"mousemove", getal(pen.x()), getal(pen.y())});
    EXPECT_TRUE(Hulp::wachtTot([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), knop("pencil")->toolTip());
    EXPECT_TRUE(QToolTip::text().endsWith(" · " + Taal::t("ctrlToets") + "+Alt+P"));
}
