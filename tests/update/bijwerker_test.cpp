// The updater against the stand-in website on loopback: checks, downloads, refusals, installing.
#include "basis/instellingen.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "bundels.h"
#include "pakket.h"
#include "platform/opslag.h"
#include "stil.h"
#include "support/hulp.h"
#include "support/proefsite.h"
#include "update/bijwerker.h"
#include "update/bundel.h"
#include "update/handtekening.h"
#include "update/lijst.h"
#include "update/vingerafdruk.h"
#include "update/wissel.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Bundels;
using namespace std::chrono_literals;

namespace {

QString klaarTekst(const QString& versie) {
    return Taal::t("updateKlaar").replace("%@", versie);
}

} // namespace

class BijwerkerTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString downloads = tmp.path() + "/downloads";
    QString app = tmp.path() + "/Juf's map met spatie/Brimvel.app";
    QString cache = tmp.path() + "/cache/Brimvel/update";
    GeheugenOpslag opslag;
    std::unique_ptr<ProefsiteProces> site;
    QStringList meldingen;
    int klaarGeroepen = 0;
    int afgesloten = 0;

    void SetUp() override {
        QDir().mkpath(downloads);
        maak(app, {.versie = "1.4.2"});
        Opslag::gebruik(&opslag);
        QFile::remove(Log::pad());
        site = std::make_unique<ProefsiteProces>(QStringList{"--downloads", downloads});
        ASSERT_TRUE(site->draait());
    }
    void TearDown() override { Opslag::gebruik(nullptr); }

    Bijwerker::Opties opties() {
        Bijwerker::Opties o;
        o.origin = site->origin();
        o.map = cache;
        o.bundel = app;
        o.sleutel = sleutels().publiek;
        o.pid = 999'999'999;   // long gone: a swap script would not wait
        o.shell = "/bin/true"; // installs go nowhere unless a test wants the real swap
        o.haal = BRIMVEL_HAAL;
        return o;
    }
    std::unique_ptr<Bijwerker> bijwerker(Bijwerker::Opties o) {
        auto b = std::make_unique<Bijwerker>(std::move(o));
        b->zetMelder([this](const QString& t) { meldingen << t; });
        b->zetAfsluiter([this] { ++afgesloten; });
        b->opKlaar = [this] { ++klaarGeroepen; };
        return b;
    }
    std::unique_ptr<Bijwerker> bijwerker() { return bijwerker(opties()); }

    QString zipPad(const QString& versie) const { return downloads + "/Brimvel-" + versie + "-linux.zip"; }
    QString zipUrl(const QString& versie) const {
        return site->origin() + "/downloads/Brimvel-" + versie + "-linux.zip";
    }

    // Puts the manifest for `versie` on the site, with the digest of the archive that is there.
    void zetLijst(const QString& versie, std::optional<QString> sha = {}, std::optional<QString> url = {}) {
        if (!sha) sha = Vingerafdruk::sha256(zipPad(versie)).value_or("");
        schrijf(downloads + "/brimvel.json", lijst(versie, url.value_or(zipUrl(versie)), *sha));
    }
    // Offers the application folder `b` on the site, signed, packed and announced as `versie`.
    void bied(const QString& versie, const Vorm& b, const std::function<void(const QString&)>& daarna = {}) {
        const QString map = tmp.path() + "/bouw/" + versie + "/Brimvel.app";
        QDir(tmp.path() + "/bouw/" + versie).removeRecursively();
        maak(map, b);
        if (daarna) daarna(map);
        QString fout;
        QFile::remove(zipPad(versie));
        ASSERT_TRUE(Pakket::inpakken(map, zipPad(versie), &fout)) << fout.toStdString();
        zetLijst(versie);
    }
    void bied(const QString& versie) { bied(versie, {.versie = versie}); }

    static bool kijk(Bijwerker& b, bool meld) { return QCoro::waitFor(b.kijk(meld)); }
    // A check that must end within `ms`: nothing when it did not.
    static std::optional<bool> kijkHooguit(Bijwerker& b, bool meld, int ms) {
        std::optional<bool> uit;
        QObject context;
        QCoro::connect(b.kijk(meld), &context, [&](bool r) { uit = r; });
        Hulp::wachtTot([&] { return uit.has_value(); }, ms);
        return uit;
    }

    // The log's lines without their timestamps.
    static QStringList log() {
        QStringList uit;
        for (const QString& regel : QString::fromUtf8(lees(Log::pad())).split('\n', Qt::SkipEmptyParts))
            uit << regel.mid(22);
        return uit;
    }
    int lijstVragen() const { return site->teller("/downloads/brimvel.json"); }
    std::optional<QString> opgeslagen() const { return Instellingen::tekst(Instellingen::updateKlaar); }
};

TEST_F(BijwerkerTest, ANewerVersionIsDownloadedVerifiedAndStandsReady) {
    bied("1.5.0");
    zetLijst("1.5.0", Vingerafdruk::sha256(zipPad("1.5.0"))->toUpper()); // capitals: still the same digest
    auto b = bijwerker();
    EXPECT_EQ(b->huidig(), "1.4.2");
    const QString kandidaat = cache + "/1.5.0/Brimvel.app";
    // The install item appears after the setting and the log line, before the notice.
    b->opKlaar = [&] {
        ++klaarGeroepen;
        EXPECT_EQ(opgeslagen(), "1.5.0|" + kandidaat);
        EXPECT_EQ(log(), QStringList{"Update 1.5.0 staat klaar"});
        EXPECT_TRUE(meldingen.isEmpty());
    };

    EXPECT_TRUE(kijk(*b, false));
    EXPECT_EQ(b->klaarVersie(), "1.5.0");
    EXPECT_EQ(b->klaarApp(), kandidaat);
    EXPECT_EQ(opgeslagen(), "1.5.0|" + kandidaat);
    EXPECT_EQ(log(), QStringList{"Update 1.5.0 staat klaar"});
    EXPECT_EQ(klaarGeroepen, 1);
    // Told also for an automatic check.
    EXPECT_EQ(meldingen, QStringList{klaarTekst("1.5.0")});
    EXPECT_FALSE(b->bezig());
    EXPECT_TRUE(QFileInfo::exists(cache + "/Brimvel-1.5.0-linux.zip"));
    EXPECT_TRUE(Handtekening::klopt(kandidaat, sleutels().publiek));

    // Once ready, a check asks nothing and says nothing.
    const int vragen = lijstVragen();
    EXPECT_TRUE(kijk(*b, true));
    EXPECT_EQ(lijstVragen(), vragen);
    EXPECT_EQ(meldingen.size(), 1);

    // The next run finds the archive with its digest: no download, but unpacked and checked again.
    const int zips = site->teller("/downloads/Brimvel-1.5.0-linux.zip");
    EXPECT_EQ(zips, 1);
    schrijf(kandidaat + "/Contents/Linux/achtergelaten", "x");
    auto volgende = bijwerker();
    EXPECT_TRUE(kijk(*volgende, false));
    EXPECT_EQ(site->teller("/downloads/Brimvel-1.5.0-linux.zip"), zips);
    EXPECT_FALSE(QFileInfo::exists(kandidaat + "/Contents/Linux/achtergelaten"));
}

TEST_F(BijwerkerTest, RefusedArchivesAndApplicationsAreLoggedWithoutANotice) {
    struct Geval {
        const char* naam;
        std::function<void()> bied;
        QString logRegel; // the whole line, or its beginning when it ends in ": "
        bool archiefBlijft;
    };
    const QString app = "Update: de app in de zip klopt niet";
    const QString buiten = tmp.path() + "/buiten";
    const auto hostileZip = [this](QList<Stuk> stukken) {
        return [this, stukken] {
            schrijfZip(zipPad("1.5.0"), stukken);
            zetLijst("1.5.0");
        };
    };
    const Geval gevallen[] = {
        {"wrong digest",
         [this] {
             bied("1.5.0");
             zetLijst("1.5.0", QString(64, 'a'));
         },
         "Update: vingerafdruk klopt niet, weggegooid", false},
        {"an error page instead of the archive",
         [this] {
             bied("1.5.0");
             QFile::remove(zipPad("1.5.0")); // the site answers 404
         },
         "Update: vingerafdruk klopt niet, weggegooid", false},
        {"another application", [this] { bied("1.5.0", {.identiteit = "nl.elders.Ander"}); }, app, true},
        {"1.5 for a manifest 1.5.0", [this] { bied("1.5.0", {.versie = "1.5"}); }, app, true},
        {"a file changed after signing",
         [this] {
             bied("1.5.0", {}, [](const QString& m) { schrijf(m + "/Contents/Info.plist", "<plist/>"); });
         },
         app, true},
        {"a file added after signing",
         [this] {
             bied("1.5.0", {}, [](const QString& m) { schrijf(m + "/Contents/Linux/libextra.so", "x"); });
         },
         app, true},
        {"not signed", [this] { bied("1.5.0", {.prive = {}}); }, app, true},
        {"signed by someone else",
         [this] { bied("1.5.0", {.prive = Handtekening::maakSleutelpaar().prive}); }, app, true},
        {"the folder under another name",
         [this] {
             bied("1.5.0");
             const QString anders = tmp.path() + "/bouw/anders/Brimvel 2.app";
             maak(anders, {});
             QFile::remove(zipPad("1.5.0"));
             Pakket::inpakken(anders, zipPad("1.5.0"));
             zetLijst("1.5.0");
         },
         app, true},
        {"a path with ../", hostileZip({{"Brimvel.app/../../../../../buiten/a.txt", 'f', "x"}}),
         "Update zoeken mislukt: pad buiten de map: ", true},
        {"an absolute path", hostileZip({{(buiten + "/b.txt").toUtf8(), 'f', "x"}}),
         "Update zoeken mislukt: pad buiten de map: ", true},
        {"a link out of the folder",
         hostileZip({{"Brimvel.app/weg", 'l', (buiten).toUtf8()}, {"Brimvel.app/weg/c.txt", 'f', "x"}}),
         "Update zoeken mislukt: link buiten de map: ", true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir(cache).removeRecursively();
        QDir(buiten).removeRecursively();
        QDir().mkpath(buiten);
        QFile::remove(Log::pad());
        meldingen.clear();
        g.bied();

        auto b = bijwerker();
        EXPECT_FALSE(kijk(*b, false));
        const QStringList regels = log();
        ASSERT_EQ(regels.size(), 1) << regels.join(" / ").toStdString();
        if (g.logRegel.endsWith(": "))
            EXPECT_TRUE(regels[0].startsWith(g.logRegel)) << regels[0].toStdString();
        else
            EXPECT_EQ(regels[0], g.logRegel);
        EXPECT_TRUE(meldingen.isEmpty());
        EXPECT_FALSE(b->klaarVersie());
        EXPECT_FALSE(opgeslagen());
        EXPECT_FALSE(b->bezig());
        EXPECT_EQ(klaarGeroepen, 0);
        EXPECT_EQ(QFileInfo::exists(cache + "/Brimvel-1.5.0-linux.zip"), g.archiefBlijft);
        // Nothing was written outside the working folder.
        EXPECT_TRUE(QDir(buiten).isEmpty());
        QStringList bovenaan =
            QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        bovenaan.sort();
        EXPECT_EQ(bovenaan, QStringList({"Juf's map met spatie", "bouw", "buiten", "cache", "downloads"}));
    }

    // Refused applications say nothing even to a teacher who asked.
    QDir(cache).removeRecursively();
    bied("1.5.0", {.versie = "1.5"});
    auto b = bijwerker();
    EXPECT_FALSE(kijk(*b, true));
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(BijwerkerTest, AnUnusableOrOlderManifestIsNoUpdate) {
    bied("1.5.0");
    struct Geval {
        const char* naam;
        QByteArray lijst;
    };
    const QString sha = *Vingerafdruk::sha256(zipPad("1.5.0"));
    const Geval gevallen[] = {
        {"archive on another host",
         lijst("1.5.0", "http://127.0.0.2:1/downloads/Brimvel-1.5.0-linux.zip", sha)},
        {"archive on another port",
         lijst("1.5.0", "http://127.0.0.1:1" + zipUrl("1.5.0").mid(site->origin().size()), sha)},
        {"the running version", lijst("1.4.2", zipUrl("1.5.0"), sha)},
        {"an older version", lijst("1.3.99", zipUrl("1.5.0"), sha)},
        {"a version with a slash", lijst("9.9/../..", zipUrl("1.5.0"), sha)},
        {"only a build for mac",
         "{\"versie\":\"1.5.0\",\"mac\":{\"zip\":\"" + zipUrl("1.5.0").toUtf8() + "\"}}"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        schrijf(downloads + "/brimvel.json", g.lijst);
        meldingen.clear();
        auto b = bijwerker();
        EXPECT_FALSE(kijk(*b, true));
        EXPECT_EQ(meldingen, QStringList{Taal::t("updateGeen")});
        auto stil = bijwerker();
        EXPECT_FALSE(kijk(*stil, false));
        EXPECT_EQ(meldingen.size(), 1);
    }
    EXPECT_EQ(site->teller("/downloads/Brimvel-1.5.0-linux.zip"), 0);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cache));
}

TEST_F(BijwerkerTest, FailuresAreLoggedAndToldOnlyToATeacherWhoAsked) {
    // An error page where the manifest should be.
    schrijf(downloads + "/brimvel.json", "<html><body>Er ging iets mis</body></html>");
    auto b = bijwerker();
    EXPECT_FALSE(kijk(*b, false));
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(kijk(*b, true) == false);
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
    // The same failure twice in a row is one line; the log counts it when another line comes.
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log()[0].startsWith("Update zoeken mislukt: ")) << log()[0].toStdString();
    EXPECT_GT(log()[0].size(), QString("Update zoeken mislukt: ").size());

    // A working folder that cannot be made (a file stands in its way).
    bied("1.5.0");
    schrijf(tmp.path() + "/cache/Brimvel", "geen map");
    EXPECT_FALSE(kijk(*b, true));
    EXPECT_TRUE(log().last().startsWith("Update zoeken mislukt: kan de map niet maken"))
        << log().last().toStdString();
    EXPECT_EQ(log()[1], "… 2 times");
    QFile::remove(tmp.path() + "/cache/Brimvel");

    // No website at all.
    site->stop();
    meldingen.clear();
    EXPECT_FALSE(kijk(*b, true));
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
    EXPECT_TRUE(log().last().startsWith("Update zoeken mislukt: ")) << log().last().toStdString();
    EXPECT_FALSE(b->bezig());
}

// A missing manifest is an answer like any other: its body fails the manifest check.
TEST_F(BijwerkerTest, AManifestThatIsNotFoundIsJudgedByItsBody) {
    auto b = bijwerker();
    EXPECT_FALSE(kijk(*b, true));
    EXPECT_EQ(lijstVragen(), 1);
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
    // What the stand-in website answers for a file it does not have.
    const Lijst::Uitslag verwacht = Lijst::lees("Fout 404\n", "1.4.2", site->origin());
    ASSERT_EQ(verwacht.soort, Lijst::Uitslag::fout);
    EXPECT_EQ(log(), QStringList{"Update zoeken mislukt: " + verwacht.reden});
}

TEST_F(BijwerkerTest, AHelperThatCannotFetchIsAFailureWithItsReason) {
    bied("1.5.0");
    const QString geenProgramma = tmp.path() + "/tekst";
    schrijf(geenProgramma, "geen programma");
    const struct {
        const char* naam;
        QString haal;
        QString logBegin;
    } gevallen[] = {
        {"missing", tmp.path() + "/geen/brimvel-haal",
         "kan " + tmp.path() + "/geen/brimvel-haal niet starten: "},
        {"not a program", geenProgramma, "kan " + geenProgramma + " niet starten: "},
        {"ends in failure without a word", "/bin/false", "/bin/false stopte met code 1"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QFile::remove(Log::pad());
        meldingen.clear();
        auto o = opties();
        o.haal = g.haal;
        auto b = bijwerker(o);
        EXPECT_EQ(kijkHooguit(*b, true, 20'000), false);
        EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
        ASSERT_EQ(log().size(), 1);
        EXPECT_TRUE(log()[0].startsWith("Update zoeken mislukt: " + g.logBegin)) << log()[0].toStdString();
        EXPECT_FALSE(b->bezig());
    }
    EXPECT_EQ(lijstVragen(), 0);
}

TEST_F(BijwerkerTest, AStalledWebsiteFailsAfterTheWaitingTime) {
    StilleSite stil;
    ASSERT_FALSE(stil.origin().isEmpty());
    auto o = opties();
    o.origin = stil.origin();
    o.wachttijd = 300ms;
    auto b = bijwerker(o);
    // Far sooner than a fetch without a time-out would end.
    EXPECT_EQ(kijkHooguit(*b, true, 20'000), false);
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
    EXPECT_EQ(log(), QStringList{"Update zoeken mislukt: Operation canceled"}); // Qt's word for the time-out
}

TEST_F(BijwerkerTest, ASecondCheckWhileOneRunsReturnsAtOnce) {
    bied("1.5.0");
    auto b = bijwerker();
    bool eersteKlaar = false;
    bool eerste = false;
    QObject context;
    QCoro::connect(b->kijk(true), &context, [&](bool r) {
        eerste = r;
        eersteKlaar = true;
    });
    EXPECT_TRUE(b->bezig());
    EXPECT_FALSE(kijk(*b, false)); // a timer's check during it: nothing at all
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_FALSE(kijk(*b, true)); // the menu's: starts nothing, but says that one runs
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateBezig")});
    ASSERT_TRUE(Hulp::wachtTot([&] { return eersteKlaar; }, 20'000));
    EXPECT_TRUE(eerste);
    EXPECT_EQ(lijstVragen(), 1);
    EXPECT_EQ(meldingen, QStringList({Taal::t("updateBezig"), klaarTekst("1.5.0")}));
}

TEST_F(BijwerkerTest, FirstCheckAfterLaunchThenRepeatedlyFromItsEnd) {
    schrijf(downloads + "/brimvel.json", lijst("1.4.2", zipUrl("1.4.2"), ""));
    auto o = opties();
    o.eerste = 300ms;
    o.daarna = 400ms;
    auto b = bijwerker(o);
    EXPECT_FALSE(b->start());
    ASSERT_TRUE(b->klok());
    EXPECT_TRUE(b->klok()->isSingleShot());
    EXPECT_EQ(b->klok()->interval(), 300);
    EXPECT_EQ(lijstVragen(), 0);
    ASSERT_TRUE(Hulp::wachtTot([&] { return lijstVragen() >= 1; }, 10'000));
    ASSERT_TRUE(Hulp::wachtTot([&] { return b->klok() && !b->klok()->isSingleShot(); }, 10'000));
    EXPECT_EQ(b->klok()->interval(), 400);
    EXPECT_TRUE(b->klok()->isActive());
    ASSERT_TRUE(Hulp::wachtTot([&] { return lijstVragen() >= 3; }, 10'000));
    EXPECT_TRUE(meldingen.isEmpty()); // automatic checks that find nothing say nothing
}

TEST_F(BijwerkerTest, WithoutAnApplicationFolderThereIsNothingToOffer) {
    bied("1.5.0");
    Instellingen::zet(Instellingen::updateKlaar, "1.5.0|" + app);
    auto o = opties();
    o.bundel.reset();
    auto b = bijwerker(o);
    EXPECT_EQ(b->huidig(), "0");
    EXPECT_FALSE(b->start());
    EXPECT_EQ(opgeslagen(), "1.5.0|" + app); // it may belong to an application folder of this teacher
    EXPECT_FALSE(kijk(*b, true));
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateGeen")});
    EXPECT_EQ(lijstVragen(), 0);
    EXPECT_FALSE(b->installeer());
}

namespace {

// A folder whose program writes its Info.plist into `spoor` when it starts.
QByteArray spoorProgramma(const QString& spoor) {
    return "#!/bin/sh\ncat \"$(dirname \"$0\")/../Info.plist\" > '" + spoor.toUtf8() + "'\n";
}

} // namespace

TEST_F(BijwerkerTest, InstallingSwapsTheFolderAfterBrimvelEndedAndStartsTheNewVersion) {
    const QString spoor = tmp.path() + "/gestart.txt";
    QDir(app).removeRecursively();
    maak(app, {.versie = "1.4.2", .programma = spoorProgramma(spoor)});
    // Repacked so that anyone may write the folder and a file in it: those bits never arrive.
    bied("1.5.0", {.programma = spoorProgramma(spoor)}, [](const QString& m) {
        chmod(QFile::encodeName(m).constData(), 0777);
        chmod(QFile::encodeName(m + "/Contents/Info.plist").constData(), 0666);
    });

    QProcess brimvel; // stands in for the running application
    brimvel.start("sleep", {"60"});
    ASSERT_TRUE(brimvel.waitForStarted());
    auto o = opties();
    o.pid = brimvel.processId();
    o.shell = "/bin/sh";
    auto b = bijwerker(o);
    EXPECT_FALSE(b->installeer()); // nothing ready: nothing happens
    EXPECT_EQ(afgesloten, 0);
    EXPECT_TRUE(meldingen.isEmpty());

    ASSERT_TRUE(kijk(*b, false));
    ASSERT_TRUE(b->installeer());
    EXPECT_EQ(afgesloten, 1);
    EXPECT_FALSE(opgeslagen());
    EXPECT_EQ(log().last(), "Bijwerken naar 1.5.0");
    Hulp::draai(1000);
    EXPECT_FALSE(QFileInfo::exists(spoor)); // still waiting for Brimvel to end

    brimvel.kill();
    brimvel.waitForFinished();
    ASSERT_TRUE(Hulp::wachtTot([&] { return lees(spoor).contains("<string>1.5.0</string>"); }, 15'000));
    EXPECT_EQ(Handtekening::inhoud(app), Handtekening::inhoud(cache + "/1.5.0/Brimvel.app"));
    EXPECT_TRUE(Handtekening::klopt(app, sleutels().publiek));
    EXPECT_FALSE(QFileInfo::exists(app + ".oud"));
    EXPECT_FALSE(QFileInfo::exists(app + ".nieuw"));
    QDirIterator alles(app, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    QStringList schrijfbaar;
    for (QString pad = app; !pad.isEmpty(); pad = alles.hasNext() ? alles.next() : QString()) {
        struct stat st {};
        if (lstat(QFile::encodeName(pad).constData(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & 022))
            schrijfbaar << pad;
    }
    EXPECT_EQ(schrijfbaar, QStringList());
    // The new version finds no ready version and a version that is not newer than itself.
    auto nieuw = bijwerker();
    EXPECT_EQ(nieuw->huidig(), "1.5.0");
    EXPECT_FALSE(nieuw->start());
}

// An install that fails is not tried at every launch: the teacher is told once what to do, the
// version is no longer stored, and later checks pass it by with only a log line.
TEST_F(BijwerkerTest, AFailedInstallIsToldOnceAndNotRetriedForever) {
    bied("1.5.0");
    auto o = opties();
    o.shell = tmp.path() + "/geen/sh";
    auto b = bijwerker(o);
    ASSERT_TRUE(kijk(*b, false));
    meldingen.clear();
    const QString zelf = Taal::t("updateZelf").replace("%@", QFileInfo(app).absolutePath());
    EXPECT_FALSE(b->installeer());
    EXPECT_EQ(meldingen, QStringList{zelf});
    EXPECT_TRUE(log().last().startsWith("Bijwerken mislukt: ")) << log().last().toStdString();
    EXPECT_EQ(afgesloten, 0);
    EXPECT_FALSE(opgeslagen());
    EXPECT_FALSE(QFileInfo::exists(app + ".nieuw"));
    EXPECT_EQ(b->klaarVersie(), "1.5.0");
    // The quit item tries once more: only the log hears of it.
    EXPECT_FALSE(b->installeer());
    EXPECT_EQ(meldingen.size(), 1);

    // The next launch starts normally and its checks leave that version alone.
    QFile::remove(Log::pad());
    auto volgende = bijwerker(o);
    EXPECT_FALSE(volgende->start());
    EXPECT_FALSE(kijk(*volgende, false));
    EXPECT_FALSE(kijk(*volgende, true));
    EXPECT_EQ(meldingen.size(), 1);
    // Both checks said so; the log writes the repeat as a count once another line comes.
    EXPECT_EQ(log(), QStringList{"Update 1.5.0 overgeslagen: installeren lukte hier eerder niet"});
    // A newer version than that one is offered again.
    bied("1.6.0");
    EXPECT_TRUE(kijk(*volgende, false));
}

TEST_F(BijwerkerTest, ALaunchInstallsAVersionAnEarlierRunLeftReady) {
    bied("1.5.0");
    auto eerder = bijwerker();
    ASSERT_TRUE(kijk(*eerder, false));
    eerder.reset();
    QFile::remove(Log::pad());
    meldingen.clear();

    auto b = bijwerker();
    EXPECT_TRUE(b->start());
    EXPECT_EQ(afgesloten, 1);
    EXPECT_FALSE(b->klok()); // nothing else starts
    EXPECT_FALSE(opgeslagen());
    EXPECT_EQ(log(), QStringList{"Bijwerken naar 1.5.0"});
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(BijwerkerTest, ALaunchForgetsAStoredVersionItCannotUse) {
    bied("1.5.0");
    auto eerder = bijwerker();
    ASSERT_TRUE(kijk(*eerder, false));
    const QString klaar = *eerder->klaarApp();
    eerder.reset();
    meldingen.clear();
    const QString oud = tmp.path() + "/oud/Brimvel.app";
    maak(oud, {.versie = "1.4.2"});
    const QString veranderd = tmp.path() + "/veranderd/Brimvel.app";
    maak(veranderd, {.versie = "1.6.0"});
    schrijf(veranderd + "/Contents/Linux/brimvel", "#!/bin/sh\necho anders\n");

    for (const QString& tekst : {QString("1.5.0"), QString("1.5.0|"), QString("|" + klaar),
                                 QString("1.4.2|" + oud), QString("1.5.0|" + tmp.path() + "/weg/Brimvel.app"),
                                 QString("1.6.0|" + klaar), QString("1.6.0|" + veranderd)}) {
        SCOPED_TRACE(tekst.toStdString());
        Instellingen::zet(Instellingen::updateKlaar, tekst);
        auto b = bijwerker();
        EXPECT_FALSE(b->start());
        EXPECT_FALSE(opgeslagen());
        EXPECT_FALSE(b->klaarVersie());
        ASSERT_TRUE(b->klok());
        EXPECT_TRUE(b->klok()->isActive());
    }
    EXPECT_EQ(afgesloten, 0);
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(BijwerkerTest, AFolderTheTeacherCannotChangeIsToldOnceAndNotRetried) {
    bied("1.5.0");
    auto eerder = bijwerker();
    ASSERT_TRUE(kijk(*eerder, false));
    eerder.reset();
    const QString houder = QFileInfo(app).path();
    const auto lezen = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto openen = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

    // Reports in the exit code what the next launch and a later install did.
    const auto probeer = [&]() -> int {
        meldingen.clear();
        auto b = bijwerker();
        const bool gestart = b->start();
        const bool geinstalleerd = b->installeer(); // the menu's install item, later in the same run
        // Told once what to do, not at every attempt.
        const QStringList verwacht{Taal::t("updateZelf").replace("%@", houder)};
        return (gestart ? 1 : 0) | (geinstalleerd ? 2 : 0) | (meldingen != verwacht ? 4 : 0) |
               (afgesloten != 0 ? 8 : 0) | (b->klaarVersie() != "1.5.0" ? 16 : 0) | (!b->klok() ? 32 : 0) |
               (opgeslagen() ? 64 : 0); // the next launch does not try again
    };
    if (geteuid() != 0) {
        QFile::setPermissions(houder, lezen | openen);
        EXPECT_EQ(probeer(), 0);
        QFile::setPermissions(houder, lezen | openen | QFileDevice::WriteOwner);
    } else {
        // Root may write anywhere: try as an ordinary user, who can read everything but not
        // change the folder that holds the application.
        for (QString map = houder; map != "/"; map = QFileInfo(map).path())
            QFile::setPermissions(map, QFile::permissions(map) | lezen | openen);
        QDirIterator alles(tmp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (alles.hasNext()) {
            const QFileInfo f(alles.next());
            if (!f.isSymLink())
                QFile::setPermissions(f.filePath(),
                                      f.permissions() | QFileDevice::ReadOther |
                                          (f.isDir() ? QFileDevice::ExeOther : QFileDevice::Permissions()));
        }
        const pid_t kind = fork();
        if (kind == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(64);
            _exit(probeer());
        }
        int status = -1;
        waitpid(kind, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(QFileInfo::exists(app + "/Contents/Info.plist"));
    EXPECT_FALSE(QFileInfo::exists(app + ".oud"));
    EXPECT_FALSE(QFileInfo::exists(app + ".nieuw"));
}

TEST(UpdateSite, TheEnvironmentMayPointItAtAnEncryptedOrLoopbackOriginOnly) {
    const QByteArray voor = qgetenv("BRIMVEL_UPDATE_SITE");
    const QString ingebouwd = [] {
        qunsetenv("BRIMVEL_UPDATE_SITE");
        return Bijwerker::updateSite();
    }();
    EXPECT_TRUE(ingebouwd.startsWith("https://"));
    const std::pair<const char*, QString> gevallen[] = {
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://localhost", "http://localhost"},
        {"https://updates.example.org", "https://updates.example.org"},
        {"http://updates.example.org", ingebouwd},
        {"http://127.0.0.1.example.org", ingebouwd},
        {"file:///tmp", ingebouwd},
        {"", ingebouwd},
    };
    for (const auto& [waarde, verwacht] : gevallen) {
        qputenv("BRIMVEL_UPDATE_SITE", waarde);
        EXPECT_EQ(Bijwerker::updateSite(), verwacht) << waarde;
    }
    // The teacher's website setting never moves it.
    qunsetenv("BRIMVEL_UPDATE_SITE");
    GeheugenOpslag opslag;
    Opslag::gebruik(&opslag);
    Instellingen::zet(Instellingen::site, "http://127.0.0.1:9999");
    EXPECT_EQ(Bijwerker::updateSite(), ingebouwd);
    Opslag::gebruik(nullptr);
    if (!voor.isNull()) qputenv("BRIMVEL_UPDATE_SITE", voor);
}

// A full disk while unpacking (here the file-size limit, which fails writes the same way): the
// check fails with the reason and removes the half-unpacked folder; nothing reads the holes.
TEST_F(BijwerkerTest, AFullDiskWhileUnpackingFailsTheCheckAndLeavesNoHalfFolder) {
    bied("1.5.0", {}, [](const QString& m) {
        schrijf(m + "/Contents/Linux/libgroot.so", QByteArray((1 << 20) + 100, '\0'));
        ASSERT_TRUE(Handtekening::teken(m, sleutels().prive));
    });
    ASSERT_LT(QFileInfo(zipPad("1.5.0")).size(), 1 << 20);
    auto b = bijwerker();

    rlimit voor{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &voor), 0);
    const auto oudeAfhandeling = signal(SIGXFSZ, SIG_IGN);
    rlimit grens = voor;
    grens.rlim_cur = (1 << 20) + 50; // inside the last piece of the large file: a short write
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grens), 0);
    const bool klaar = kijk(*b, true);
    setrlimit(RLIMIT_FSIZE, &voor);
    signal(SIGXFSZ, oudeAfhandeling);

    EXPECT_FALSE(klaar);
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log()[0].startsWith("Update zoeken mislukt: ")) << log()[0].toStdString();
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
    EXPECT_FALSE(QFileInfo::exists(cache + "/1.5.0"));
    EXPECT_FALSE(opgeslagen());
    // With room again, the archive kept from this check makes the version ready.
    EXPECT_TRUE(kijk(*b, false));
}

// The ready folder is checked again right before it is installed.
TEST_F(BijwerkerTest, AReadyFolderThatChangedIsNotInstalled) {
    bied("1.5.0");
    auto b = bijwerker();
    ASSERT_TRUE(kijk(*b, false));
    const QByteArray voor = *Handtekening::inhoud(app);
    QFile::remove(*b->klaarApp() + "/Contents/Linux/brimvel");
    meldingen.clear();
    EXPECT_FALSE(b->installeer());
    EXPECT_EQ(afgesloten, 0);
    EXPECT_TRUE(log().last().startsWith("Bijwerken mislukt: de klaargezette versie klopt niet meer"))
        << log().last().toStdString();
    EXPECT_FALSE(opgeslagen());
    EXPECT_EQ(Handtekening::inhoud(app), voor);
    EXPECT_FALSE(QFileInfo::exists(app + ".nieuw"));
}

// Whatever ends the swap half-way, a whole application folder is left, and a launch repairs
// what an earlier kind of swap left: a partial folder beside its backup.
TEST_F(BijwerkerTest, ASwapCutOffLeavesAWholeFolderAndALaunchRepairsIt) {
    const QByteArray oud = *Handtekening::inhoud(app);

    // The copy of the new version killed half-way.
    bied("1.5.0", {}, [](const QString& m) {
        schrijf(m + "/Contents/Linux/libgroot.so", QByteArray(8 << 20, 'x'));
        ASSERT_TRUE(Handtekening::teken(m, sleutels().prive));
    });
    auto o = opties();
    o.grenzen.bytes = 32 << 20;
    auto eerder = bijwerker(o);
    ASSERT_TRUE(kijk(*eerder, false));
    const pid_t kind = fork();
    if (kind == 0) {
        eerder->installeer();
        _exit(0);
    }
    // Killed as soon as the copy has begun, or after it ended if it was quicker.
    while (!QFileInfo::exists(app + ".nieuw/Contents") && waitpid(kind, nullptr, WNOHANG) == 0) {
    }
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
    EXPECT_EQ(Handtekening::inhoud(app), oud);
    eerder.reset();

    // The next launch clears the unused copy and installs the version that stood ready, from a
    // copy made again.
    auto b = bijwerker(o);
    EXPECT_TRUE(b->start());
    EXPECT_TRUE(b->controleer(app + ".nieuw", "1.5.0"));
    EXPECT_EQ(Handtekening::inhoud(app), oud);

    // What a swap that moved the folder aside and was cut off during its copy left behind.
    b.reset();
    Instellingen::wis(Instellingen::updateKlaar);
    QDir().rename(app, app + ".oud");
    schrijf(app + "/Contents/Info.plist", "<plist><dict><key>CFBundleShortVersionString</key>"
                                          "<string>1.5.0</string></dict></plist>");
    QFile::remove(Log::pad());
    auto hersteld = bijwerker();
    EXPECT_FALSE(hersteld->start());
    EXPECT_EQ(Handtekening::inhoud(app), oud);
    EXPECT_FALSE(QFileInfo::exists(app + ".oud"));
    EXPECT_EQ(log(), QStringList{"Bijwerken hersteld: de vorige versie staat terug in " + app});

    // A backup beside a whole folder is only stale.
    hersteld.reset();
    maak(app + ".oud", {.versie = "1.3.0"});
    auto schoon = bijwerker();
    EXPECT_FALSE(schoon->start());
    EXPECT_EQ(Handtekening::inhoud(app), oud);
    EXPECT_FALSE(QFileInfo::exists(app + ".oud"));
}

// Another Brimvel of the same teacher that runs from the same folder (on another display) keeps
// it from being swapped; the version stays ready for whichever quits last.
TEST_F(BijwerkerTest, AnotherBrimvelFromTheSameFolderKeepsItFromBeingSwapped) {
    bied("1.5.0");
    auto b = bijwerker();
    ASSERT_TRUE(kijk(*b, false));
    auto ander = std::make_unique<Wissel::Slot>(app);
    ASSERT_TRUE(ander->deel());
    meldingen.clear();
    EXPECT_FALSE(b->installeer());
    EXPECT_EQ(afgesloten, 0);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_EQ(log().last(), "Bijwerken wacht: Brimvel draait nog vanuit " + app);
    EXPECT_TRUE(opgeslagen());
    // The swap step itself refuses as well.
    QProcess wissel;
    wissel.start(BRIMVEL_HAAL, {"--wissel", *b->klaarApp(), app});
    ASSERT_TRUE(wissel.waitForFinished(10'000));
    EXPECT_EQ(wissel.exitCode(), 1);
    EXPECT_TRUE(b->huidig() == "1.4.2" && Bundel::open(app)->tekst("CFBundleShortVersionString") == "1.4.2");

    ander.reset();
    EXPECT_TRUE(b->installeer());
    EXPECT_EQ(afgesloten, 1);
}

// What a hostile or broken website sends is bounded before any signature is checked, and what
// is refused is removed.
TEST_F(BijwerkerTest, OversizedAnswersAndArchivesAreRefusedAndRemoved) {
    struct Geval {
        const char* naam;
        std::function<void(Bijwerker::Opties&)> zet;
        QString logBegin;
    };
    const Geval gevallen[] = {
        {"a manifest far longer than one",
         [this](Bijwerker::Opties&) {
             bied("1.5.0");
             QByteArray lang = lijst("1.5.0", zipUrl("1.5.0"), *Vingerafdruk::sha256(zipPad("1.5.0")));
             lang.insert(1, QByteArray(300 << 10, ' '));
             schrijf(downloads + "/brimvel.json", lang);
         },
         "Update zoeken mislukt: antwoord langer dan "},
        {"an archive longer than allowed",
         [this](Bijwerker::Opties& o) {
             bied("1.5.0");
             o.maxArchief = QFileInfo(zipPad("1.5.0")).size() - 1;
         },
         "Update zoeken mislukt: antwoord langer dan "},
        {"a zip bomb",
         [this](Bijwerker::Opties& o) {
             schrijfZip(zipPad("1.5.0"), {{"Brimvel.app/bom", 'f', QByteArray(4 << 20, '\0')}});
             zetLijst("1.5.0");
             o.grenzen.bytes = 1 << 20;
         },
         "Update zoeken mislukt: archief te groot"},
        {"too many entries",
         [this](Bijwerker::Opties& o) {
             QList<Stuk> veel;
             for (int i = 0; i < 60; ++i)
                 veel.append({"Brimvel.app/" + QByteArray::number(i), 'f', {}});
             schrijfZip(zipPad("1.5.0"), veel);
             zetLijst("1.5.0");
             o.grenzen.stukken = 50;
         },
         "Update zoeken mislukt: te veel stukken in het archief"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QDir(cache).removeRecursively();
        QFile::remove(Log::pad());
        auto o = opties();
        g.zet(o);
        auto b = bijwerker(o);
        EXPECT_FALSE(kijk(*b, false));
        ASSERT_EQ(log().size(), 1);
        EXPECT_TRUE(log()[0].startsWith(g.logBegin)) << log()[0].toStdString();
        // Nothing refused stays: no download, no unpacked folder.
        QStringList over = QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        over.removeAll("Brimvel-1.5.0-linux.zip"); // a whole archive with its digest is kept
        EXPECT_EQ(over, QStringList());
    }
}

// A website that trickles a byte now and then never stalls long enough for the helper's own
// time-out; the request's deadline ends it.
TEST_F(BijwerkerTest, ATricklingWebsiteFailsAtTheDeadline) {
    DruppelSite druppel(100ms);
    ASSERT_FALSE(druppel.origin().isEmpty());
    auto o = opties();
    o.origin = druppel.origin();
    o.wachttijd = 2s;
    o.uiterlijk = 1s;
    auto b = bijwerker(o);
    EXPECT_EQ(kijkHooguit(*b, true, 20'000), false);
    EXPECT_EQ(meldingen, QStringList{Taal::t("updateMislukt")});
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log()[0].startsWith("Update zoeken mislukt: geen volledig antwoord binnen 1 s"))
        << log()[0].toStdString();
    EXPECT_FALSE(b->bezig());
}

namespace {

QStringList lijstBestanden() {
    return QDir(QDir::tempPath()).entryList({"brimvel-lijst-*"}, QDir::Files | QDir::Hidden);
}

} // namespace

// Brimvel quitting during a check ends the check at once: its coroutine finishes, its fetch stops
// and its files go. What a killed Brimvel left is removed by the next check.
TEST_F(BijwerkerTest, QuittingDuringACheckLeavesNothingBehind) {
    // A temporary folder of its own: other tests running beside this one make and remove
    // files of the same kind in the shared one.
    const QTemporaryDir eigen;
    ASSERT_TRUE(eigen.isValid());
    const QByteArray oudTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", eigen.path().toUtf8());
    const auto terug = qScopeGuard([&] { qputenv("TMPDIR", oudTmp); });
    StilleSite stil;
    ASSERT_FALSE(stil.origin().isEmpty());
    const QStringList voor = lijstBestanden();
    auto o = opties();
    o.origin = stil.origin();
    auto b = bijwerker(o);
    std::optional<bool> uit;
    QObject context;
    QCoro::connect(b->kijk(true), &context, [&](bool r) { uit = r; });
    ASSERT_TRUE(Hulp::wachtTot([&] { return lijstBestanden().size() > voor.size(); }, 10'000));
    b->stop();
    EXPECT_EQ(uit, false);
    EXPECT_EQ(lijstBestanden(), voor);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(kijk(*b, true)); // no check after quitting
    b.reset();

    // Left by a Brimvel that was killed: removed by the next check once they are old.
    const QString lijstOud = QDir::tempPath() + "/brimvel-lijst-oudjeXX";
    const QString downloadOud = cache + "/.download-oudjeXX";
    const QString downloadNu = cache + "/.download-nuXXXX";
    for (const QString& pad : {lijstOud, downloadOud, downloadNu}) {
        schrijf(pad, "x");
        if (pad != downloadNu) {
            QFile f(pad);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime);
        }
    }
    auto volgende = bijwerker();
    EXPECT_FALSE(kijk(*volgende, false));
    EXPECT_FALSE(QFileInfo::exists(lijstOud));
    EXPECT_FALSE(QFileInfo::exists(downloadOud));
    EXPECT_TRUE(QFileInfo::exists(downloadNu)); // may belong to a check that runs
}
