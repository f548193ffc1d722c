// The whole toolbar on the real X server: clicking it, dragging it, and where
// it comes back after a restart.
#include "basis/taal.h"
#include "controls/greep.h"
#include "controls/melding.h"
#include "support/app.h"

#include <QGuiApplication>
#include <QScreen>

using namespace X11;

namespace {

// The default place: centred on the first screen, 12 points above its visible bottom.
void verwachtStandaard(const Balk* balk) {
    const QRect zicht = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect g = balk->geometry();
    EXPECT_LE(qAbs(g.center().x() - zicht.center().x()), 1) << g.x();
    EXPECT_EQ(g.bottom() + 1, zicht.bottom() + 1 - 12);
}

} // namespace

TEST_F(AppX11, TheToolbarDoesTheSameAsTheHotkeys) {
    start();

    klik(midden(knop("pencil")));
    ASSERT_TRUE(wachtOp(Stuk::pen));
    EXPECT_TRUE(knop("pencil")->aan());
    Hulp::draai(100);
    teken();
    ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));
    EXPECT_TRUE(knop("arrow.uturn.backward")->isEnabled());

    klik(midden(knop("arrow.uturn.backward")));
    EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 0; }));
    EXPECT_FALSE(knop("arrow.uturn.backward")->isEnabled());
    klik(midden(knop("arrow.uturn.forward")));
    EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));

    // Clear everything, then take that back too.
    klik(midden(knop("trash")));
    EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 0; }));
    EXPECT_FALSE(knop("trash")->isEnabled());
    klik(midden(knop("arrow.uturn.backward")));
    EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));

    // The colour button moves to the next colour; the pen button again returns to pointing.
    klik(midden(knop("circle.fill")));
    EXPECT_TRUE(Hulp::wachtTot([&] { return app->kleurNr() == 1; }));
    EXPECT_EQ(knop("circle.fill")->tint(), Gereedschap::kleuren()[1]);
    klik(midden(knop("pencil")));
    ASSERT_TRUE(wachtOp(Stuk::wijs));
    EXPECT_TRUE(knop("cursorarrow")->aan());

    // The toolbar stays above the overlays, also above one that a clip tool
    // brought forward and above overlays rebuilt after a screen change: the
    // click reaches the button, not the overlay taking the mouse.
    toets("ctrl+alt+k");
    ASSERT_TRUE(wachtOp(Stuk::knip));
    klik(midden(knop("scissors")));
    ASSERT_TRUE(wachtOp(Stuk::wijs));
    toets("ctrl+alt+p");
    ASSERT_TRUE(wachtOp(Stuk::pen));
    app->maakLagen();
    Hulp::draai(200);
    klik(midden(knop("cursorarrow")));
    ASSERT_TRUE(wachtOp(Stuk::wijs));

    klik(midden(knop("xmark")));
    EXPECT_TRUE(Hulp::wachtTot([&] { return app->verborgen() && alles(false); }));
    toets("ctrl+alt+b");
    EXPECT_TRUE(Hulp::wachtTot([&] { return !app->verborgen() && alles(true); }));
}

TEST_F(AppX11, DraggingTheGripMovesTheToolbarAndARestartPutsItBack) {
    start();
    Balk* balk = app->balk();
    verwachtStandaard(balk);

    const QPoint voor = balk->pos();
    const QPoint greep = midden(balk->findChild<Greep*>());
    sleep({greep, greep + QPoint(-100, -150), greep + QPoint(-200, -300)});
    ASSERT_TRUE(Hulp::wachtTot([&] { return balk->pos() == voor + QPoint(-200, -300); })) << balk->pos().x();

    // Stored as the bottom-left corner, y upwards from the bottom of the first screen.
    ASSERT_TRUE(Hulp::wachtTot([] { return Instellingen::getal(Instellingen::balkX).has_value(); }));
    const qreal hoogte = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(*Instellingen::getal(Instellingen::balkX), balk->x());
    EXPECT_EQ(*Instellingen::getal(Instellingen::balkY), hoogte - balk->y() - balk->height());

    const QPoint na = balk->pos();
    herstart();
    EXPECT_EQ(app->balk()->pos(), na);
}

TEST_F(AppX11, AnUnusableStoredPlaceGivesTheDefaultPlace) {
    // 30 points from the left edge of the first screen.
    Instellingen::zet(Instellingen::balkX, 30.0);
    Instellingen::zet(Instellingen::balkY, 400.0);
    start();
    verwachtStandaard(app->balk());

    // Only y stored, or damaged values: the same.
    Instellingen::wis(Instellingen::balkX);
    Instellingen::zet(Instellingen::balkY, 400.0);
    herstart();
    verwachtStandaard(app->balk());
    Instellingen::zet(Instellingen::balkX, QString("links"));
    herstart();
    verwachtStandaard(app->balk());
}

namespace {

// Takes the second monitor away, and always puts it back.
struct TweedeScherm {
    bool weg = false;
    bool haalWeg() {
        X11::voerUit("xrandr", {"--delmonitor", "S"});
        weg = true;
        return Hulp::wachtTot([] { return QGuiApplication::screens().size() == 1; });
    }
    ~TweedeScherm() {
        if (!weg) return;
        X11::voerUit("xrandr", {"--setmonitor", "S", "1280/338x1024/270+1920+0", "none"});
        Hulp::wachtTot([] { return QGuiApplication::screens().size() == 2; });
        Hulp::draai(300);
    }
};

} // namespace

TEST_F(AppX11, APlaceOnAScreenThatIsGoneGivesTheDefaultPlace) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    // On the second monitor, well inside it (the whole toolbar: one that would
    // stick out is pulled in).
    Instellingen::zet(Instellingen::balkX, 2000.0);
    Instellingen::zet(Instellingen::balkY, 300.0);
    start();
    EXPECT_EQ(app->balk()->plek(), QPointF(2000, 300));

    TweedeScherm tweede;
    app.reset();
    ASSERT_TRUE(tweede.haalWeg());
    Hulp::draai(300);
    start();
    verwachtStandaard(app->balk());
}

TEST_F(AppX11, StartShowsTheHotkeyNoticeExceptWithStil) {
    start();
    ASSERT_TRUE(app->melding());
    EXPECT_EQ(app->melding()->tekst(), Taal::t("sneltoets"));
    EXPECT_TRUE(app->melding()->isVisible());

    herstart({"brimvel", "--stil"});
    EXPECT_FALSE(app->melding());
    EXPECT_TRUE(app->verborgen());
    EXPECT_EQ(app->gekozen(), Stuk::wijs);
    Hulp::draai(200);
    EXPECT_TRUE(alles(false));

    // Only the exact switch counts.
    herstart({"brimvel", "--stilte"});
    EXPECT_FALSE(app->verborgen());
    EXPECT_TRUE(app->melding());
}
