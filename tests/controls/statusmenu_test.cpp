// The menu's entries, their order and texts, and what each one does.
#include "basis/log.h"
#include "basis/taal.h"
#include "controls/menuregel.h"
#include "controls/statusmenu.h"
#include "platform/openbijinloggen.h"
#include "platform/systeemvak.h"
#include "support/nepbaas.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Implements OpenBijInloggen in memory. staat is the state aan reports. zet returns false with
// weigert's text in fout (when fout is given) and leaves staat unchanged.
struct NepAutostart : OpenBijInloggen {
    bool staat = false;
    QString weigert; // non-empty: every change fails with this description
    bool aan() const override { return staat; }
    bool zet(bool a, QString* fout) override {
        if (!weigert.isEmpty()) {
            if (fout) *fout = weigert;
            return false;
        }
        staat = a;
        return true;
    }
};

// Reads the whole log and returns an empty string when the file cannot be opened. SetUp deletes
// the file first, so the contents come only from the running test.
QString log() {
    QFile f(Log::pad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct StatusmenuTest : ::testing::Test {
    NepBaas baas;
    NepAutostart autostart;
    struct : Systeemvak {
        bool beschikbaar() const override { return false; }
    } systeemvak;
    // gedaan lists the services called, by name. klaar is what klaarVersie returns, opKlaar holds
    // the callback the menu registers, and installeerLukt is what installeer returns.
    QStringList gedaan;
    std::optional<QString> klaar;
    std::function<void()> opKlaar;
    bool installeerLukt = true;
    std::unique_ptr<Statusmenu> menu;

    void SetUp() override {
        QFile::remove(Log::pad());
        // noteer builds a callback that appends its name to gedaan. wat is captured by value, so
        // each callback keeps its own name after noteer returns.
        auto noteer = [this](QString wat) { return [this, wat] { gedaan << wat; }; };
        menu = std::make_unique<Statusmenu>(baas,
                                            MenuDiensten{
                                                .gereedschapVenster = noteer("gereedschapVenster"),
                                                .digibord = noteer("digibord"),
                                                .inloggen = noteer("inloggen"),
                                                .bijwerker = {
                                                    .huidig = [] { return QString("2.3"); },
                                                    .klaarVersie = [this] { return klaar; },
                                                    .opKlaar = [this](auto f) { opKlaar = f; },
                                                    .kijk = noteer("kijk"),
                                                    .installeer =
                                                        [this] {
                                                            // Records the call, then reports installeerLukt, so
                                                            // the quit path can be tried with an install that
                                                            // fails.
                                                            gedaan << "installeer";
                                                            return installeerLukt;
                                                        },
                                                },
                                                .stop = noteer("stop"),
                                            },
                                            autostart, systeemvak);
    }
    MenuRegel* regel(Doel d) const { return menu->regel(d); }
};

} // namespace

TEST_F(StatusmenuTest, NineEntriesInOrderWithTheirTexts) {
    const QList<QAction*> a = menu->menu()->actions();
    // The nine include a separator at index 5 and the hidden install entry at index 6; both have
    // empty texts.
    ASSERT_EQ(a.size(), 9);
    const QStringList titels{Taal::t("toon"),
                             Taal::t("gereedschap"),
                             Taal::t("digibord"),
                             Taal::t("inloggen"),
                             Taal::t("metMac"),
                             "",
                             "",
                             Taal::t("updateZoek") + " (2.3)",
                             Taal::t("afsluiten")};
    for (int i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i]->text(), titels[i]) << i;
    EXPECT_TRUE(a[5]->isSeparator());
    EXPECT_EQ(a[6], regel(Doel::installeer));
    EXPECT_FALSE(a[6]->isVisible()) << "hidden until a version stands ready";
    EXPECT_EQ(a[8]->shortcut(), QKeySequence("Ctrl+Q"));
    // The key works in the open menu, which hangs from no menu bar.
    QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "q");
    // The event goes straight to the QMenu, and the only service expected to run is stop.
    QCoreApplication::sendEvent(menu->menu(), &ctrlQ);
    EXPECT_EQ(gedaan, QStringList{"stop"});
    EXPECT_TRUE(a[4]->isCheckable());
}

TEST_F(StatusmenuTest, EachEntryDoesWhatItSays) {
    // Each case gives the services and the NepBaas calls one entry should cause. Both lists are
    // cleared before every trigger.
    const struct {
        Doel doel;
        QStringList gedaan;
        QStringList baas;
    } gevallen[] = {
        {Doel::toon, {}, {"zetVerborgen nee"}},
        {Doel::gereedschap, {"gereedschapVenster"}, {}},
        {Doel::digibord, {"digibord"}, {}},
        {Doel::inloggen, {"inloggen"}, {}},
        {Doel::updateZoek, {"kijk"}, {}},
        {Doel::afsluiten, {"stop"}, {}}, // nothing stands ready: only quits
    };
    for (const auto& g : gevallen) {
        gedaan.clear();
        baas.oproepen.clear();
        regel(g.doel)->trigger();
        EXPECT_EQ(gedaan, g.gedaan) << regel(g.doel)->text().toStdString();
        EXPECT_EQ(baas.oproepen, g.baas) << regel(g.doel)->text().toStdString();
    }
}

TEST_F(StatusmenuTest, AReadyVersionShowsItsEntryAndGoesInOnQuit) {
    // The menu has to hand its callback to the updater while it is being built; the rest of the
    // test depends on it.
    ASSERT_TRUE(opKlaar) << "the menu leaves its callback with the updater";
    // The version is set before the callback fires, so the menu finds 2.4 when it asks
    // klaarVersie.
    klaar = "2.4";
    opKlaar();
    EXPECT_TRUE(regel(Doel::installeer)->isVisible());
    // The entry's text is the updateKnop string with %@ replaced by the version, e.g. 2.4.
    EXPECT_EQ(regel(Doel::installeer)->text(), Taal::t("updateKnop").replace("%@", "2.4"));

    regel(Doel::installeer)->trigger();
    EXPECT_EQ(gedaan, QStringList{"installeer"});

    // Quitting installs first; the installer ends Brimvel itself.
    gedaan.clear();
    regel(Doel::afsluiten)->trigger();
    // With a version ready and installeer returning true, quitting calls installeer only, and stop
    // does not follow.
    EXPECT_EQ(gedaan, QStringList{"installeer"});
    // An install that cannot start still quits.
    gedaan.clear();
    installeerLukt = false;
    regel(Doel::afsluiten)->trigger();
    // When installeer returns false, stop follows it.
    EXPECT_EQ(gedaan, (QStringList{"installeer", "stop"}));

    // The updater may call after the menu is gone.
    menu.reset();
    // This calls the stored callback after the menu is destroyed; the test asks only that this
    // returns.
    opKlaar();
}

TEST_F(StatusmenuTest, OpenAtLoginFollowsTheRealStateAlsoWhenItFails) {
    MenuRegel* m = regel(Doel::metMac);
    EXPECT_FALSE(m->isChecked());
    m->trigger();
    EXPECT_TRUE(autostart.staat);
    EXPECT_TRUE(m->isChecked());
    m->trigger();
    EXPECT_FALSE(autostart.staat);
    EXPECT_FALSE(m->isChecked());

    // From here on, zet fails with this text. The check mark must stay off, and the text must
    // reach the log after two spaces and the label Openen bij inloggen.
    autostart.weigert = "Permission denied";
    m->trigger();
    EXPECT_FALSE(m->isChecked()) << "the check mark shows the real state";
    EXPECT_TRUE(log().contains("  Openen bij inloggen: Permission denied\n")) << log().toStdString();

    // Switched on elsewhere: the menu shows it when it opens.
    autostart.staat = true;
    // The signal is emitted by hand; the menu then rereads aan() and sets the check mark from it.
    Q_EMIT menu->menu()->aboutToShow();
    EXPECT_TRUE(m->isChecked());
}
