// The menu on a real X server, opened from a tray host's icon and from the
// toolbar, each entry chosen with the real pointer.
#include "controls/menuregel.h"
#include "controls/statusmenu.h"
#include "platform/platform.h"
#include "platform/systeemvak.h"
#include "platform/vooraf.h"
#include "platform/xdgautostart.h"
#include "support/app.h"

#include <QStandardPaths>

#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>

using namespace X11;

namespace {

// A tray host on the test's display, as a panel would be.
struct Trayer {
    QProcess p;
    explicit Trayer(const char* rand = "top") {
        p.start("trayer", {"--edge", rand, "--align", "right", "--widthtype", "request", "--height", "32",
                           "--transparent", "false"});
        EXPECT_TRUE(Hulp::wachtTot([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 15000));
    }
    ~Trayer() {
        p.terminate();
        p.waitForFinished(5000);
        Hulp::wachtTot([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 15000);
    }
};

struct StatusmenuX11 : AppX11 {
    QStringList gedaan;
    std::optional<QString> klaar;
    std::function<void()> opKlaar;

    Diensten diensten() {
        auto noteer = [this](QString wat) { return [this, wat] { gedaan << wat; }; };
        return {
            .gereedschapVenster = noteer("gereedschapVenster"),
            .digibord = noteer("digibord"),
            .knip = {},
            .inloggen = noteer("inloggen"),
            .bijwerker = {.huidig = [] { return QString("2.3"); },
                          .klaarVersie = [this] { return klaar; },
                          .opKlaar = [this](auto f) { opKlaar = f; },
                          .kijk = noteer("kijk"),
                          .installeer =
                              [this] {
                                  gedaan << "installeer";
                                  return true;
                              }},
            .stop = noteer("stop"),
            .autostart = {},
            .systeemvak = {},
        };
    }
    QMenu* menu() const { return app->icoon()->menu(); }
    bool menuOpen() const {
        return Hulp::wachtTot([this] { return menu()->isVisible(); });
    }
    // Chooses an entry of the open menu with the pointer.
    void kies(Doel d) {
        ASSERT_TRUE(menuOpen());
        QAction* a = app->icoon()->regel(d);
        klik(menu()->mapToGlobal(menu()->actionGeometry(a).center()));
        ASSERT_TRUE(Hulp::wachtTot([this] { return !menu()->isVisible(); }));
        Hulp::draai(100);
    }
    bool menuKnop(bool zichtbaar) const {
        return Hulp::wachtTot([&] { return app->balk()->menuKnop()->isVisible() == zichtbaar; });
    }
};

} // namespace

TEST_F(StatusmenuX11, UnderATrayHostEachEntryOfTheIconsMenuDoesWhatItSays) {
    // The desktop's own panel where there is one, else a tray host of the test's.
    std::optional<Trayer> trayer;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) trayer.emplace();
    start({"brimvel"}, diensten());
    QSystemTrayIcon* icoon = app->icoon()->icoon();
    // Embedded once the host has placed it.
    ASSERT_TRUE(Hulp::wachtTot([&] { return icoon->geometry().topLeft() != QPoint(0, 0); }, 10000));
    EXPECT_FALSE(app->balk()->menuKnop()->isVisible()) << "the tray has the menu";
    const QPoint plek = icoon->geometry().center();
    auto openMenu = [&] { xdotool({"mousemove", getal(plek.x()), getal(plek.y()), "click", "3"}); };

    app->zetVerborgen(true);
    openMenu();
    kies(Doel::toon);
    EXPECT_TRUE(Hulp::wachtTot([&] { return !app->verborgen() && alles(true); }));

    const struct {
        Doel doel;
        const char* gedaan;
    } rijen[] = {{Doel::gereedschap, "gereedschapVenster"},
                 {Doel::digibord, "digibord"},
                 {Doel::inloggen, "inloggen"},
                 {Doel::updateZoek, "kijk"},
                 {Doel::afsluiten, "stop"}};
    for (const auto& r : rijen) {
        gedaan.clear();
        openMenu();
        kies(r.doel);
        EXPECT_TRUE(Hulp::wachtTot([&] { return gedaan == QStringList{r.gedaan}; })) << r.gedaan;
    }

    // Open at login, with the real autostart entry.
    const XdgAutostart entry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                 "/autostart",
                             "brimvel", "");
    openMenu();
    kies(Doel::metMac);
    EXPECT_TRUE(Hulp::wachtTot([&] { return entry.aan(); }));
    EXPECT_TRUE(app->icoon()->regel(Doel::metMac)->isChecked());
    openMenu();
    kies(Doel::metMac);
    EXPECT_TRUE(Hulp::wachtTot([&] { return !QFile::exists(entry.pad()); }));
    EXPECT_FALSE(app->icoon()->regel(Doel::metMac)->isChecked());

    // A version that comes ready shows its entry, and quitting installs it.
    klaar = "2.4";
    ASSERT_TRUE(opKlaar);
    opKlaar();
    gedaan.clear();
    openMenu();
    kies(Doel::installeer);
    EXPECT_TRUE(Hulp::wachtTot([&] { return gedaan == QStringList{"installeer"}; }));
    gedaan.clear();
    openMenu();
    kies(Doel::afsluiten);
    EXPECT_TRUE(Hulp::wachtTot([&] { return gedaan == QStringList{"installeer"}; }));
}

TEST_F(StatusmenuX11, TheToolbarOpensTheMenuAndOffersItsOwnButtonWithoutATrayHost) {
    // A place of the teacher's own, which the toolbar keeps when it grows or shrinks.
    Instellingen::zet(Instellingen::balkX, 200.0);
    Instellingen::zet(Instellingen::balkY, 300.0);
    start({"brimvel"}, diensten());

    // A right click on the grip, with a tray or without.
    auto* greep = app->balk()->findChild<QWidget*>("greep");
    const QPoint g = midden(greep);
    xdotool({"mousemove", getal(g.x()), getal(g.y()), "click", "3"});
    kies(Doel::inloggen);
    EXPECT_TRUE(Hulp::wachtTot([&] { return gedaan == QStringList{"inloggen"}; }));

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The desktop's panel has a tray: it holds the menu.
        EXPECT_FALSE(app->balk()->menuKnop()->isVisible());
        return;
    }
    ASSERT_TRUE(menuKnop(true));

    // The menu button, and its menu above the toolbar.
    klik(midden(app->balk()->menuKnop()));
    ASSERT_TRUE(menuOpen());
    EXPECT_LT(menu()->geometry().bottom(), app->balk()->menuKnop()->mapToGlobal(QPoint(0, 0)).y());
    kies(Doel::afsluiten);
    EXPECT_TRUE(Hulp::wachtTot([&] { return gedaan.contains("stop"); }));

    // A panel that starts later takes the menu over, and gives it back when it goes.
    const QPointF linksOnder = app->balk()->plek();
    {
        Trayer trayer;
        EXPECT_TRUE(menuKnop(false));
        EXPECT_EQ(app->balk()->plek(), linksOnder);
    }
    EXPECT_TRUE(menuKnop(true));
    EXPECT_EQ(app->balk()->plek(), linksOnder);
}

TEST(TrayHost, TheToolbarsQuickLookAgreesWithQtsOwnCheckWithAndWithoutAHost) {
    const std::unique_ptr<Systeemvak> vak = Platform::systeemvak();
    const auto eens = [&](bool er) {
        return Hulp::wachtTot([&] { return vak->beschikbaar() == er && vak->opEersteGezicht() == er; },
                              15000);
    };
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "the desktop's own panel holds the tray";
    EXPECT_TRUE(eens(false));
    {
        Trayer trayer;
        EXPECT_TRUE(eens(true));
    }
    EXPECT_TRUE(eens(false));

    // Asked ahead at start-up: the toolbar takes that answer once; a host that comes later is
    // still seen by the next question.
    TrayHostVooraf vooraf;
    EXPECT_FALSE(vak->opEersteGezicht());
    Trayer trayer;
    EXPECT_TRUE(eens(true));
}

TEST_F(StatusmenuX11, TheTrayMenuOpensAgainstTheIconOfABottomPanel) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "the desktop's own panel holds the tray";
    Trayer trayer("bottom");
    start({"brimvel"}, diensten());
    QSystemTrayIcon* icoon = app->icoon()->icoon();
    ASSERT_TRUE(Hulp::wachtTot([&] { return icoon->geometry().topLeft() != QPoint(0, 0); }, 10000));
    const QRect bij = icoon->geometry();
    for (const char* knop : {"1", "3"}) {
        SCOPED_TRACE(std::string("button ") + knop);
        xdotool({"mousemove", getal(bij.center().x()), getal(bij.center().y()), "click", knop});
        ASSERT_TRUE(Hulp::wachtTot([&] { return menu()->isVisible(); }));
        // Its bottom edge on the icon's top edge, and beside it, not somewhere above.
        ASSERT_TRUE(Hulp::wachtTot([&] { return menu()->geometry().bottom() + 1 == bij.top(); }))
            << menu()->geometry().bottom() << " above " << bij.top();
        EXPECT_LE(menu()->geometry().left(), bij.right());
        EXPECT_GE(menu()->geometry().right(), bij.left());
        toets("Escape");
        ASSERT_TRUE(Hulp::wachtTot([&] { return !menu()->isVisible(); }));
    }
}

TEST(TrayHost, APanelThatComesOrGoesIsToldWithoutAskingOnAClock) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "the desktop's own panel holds the tray";
    const std::unique_ptr<Systeemvak> vak = Platform::systeemvak();
    QObject ontvanger;
    int keren = 0;
    vak->volg(&ontvanger, [&] { ++keren; });
    const auto gezien = [&](bool er) {
        return Hulp::wachtTot([&] { return keren > 0 && vak->beschikbaar() == er; }, 15000);
    };
    {
        Trayer trayer;
        EXPECT_TRUE(gezien(true));
        keren = 0;
    }
    EXPECT_TRUE(gezien(false));
    keren = 0;
    Trayer opnieuw;
    EXPECT_TRUE(gezien(true));
}
