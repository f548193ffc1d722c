// Brimvel's own side of the website session: everything goes through the web process, and that
// process may die or hang at any moment without taking the toolbar along.
#include "support/webhulp.h"

#include "controls/balk.h"
#include "controls/balkknop.h"
#include "site/site.h"
#include "support/nepbaas.h"
#include "support/x11.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <chrono>
#include <csignal>
#include <thread>

using namespace webhulp;
using namespace std::chrono_literals;

namespace {

// Short for the tests, yet many times the longest the web process holds up its event loop.
constexpr std::chrono::milliseconds stilTijd = 6s;

// What befalls the web process while Brimvel waits for it.
enum class Fout {
    dood,  // it crashes
    hangt, // it stops for good
    bezig, // it stops for half the deadline, then goes on
};

struct Geval {
    const char* naam;
    Fout fout;
};

const QString loginTitel = "Inloggen met je telefoon · Brimvel";

class Webproces : public ::testing::Test {
protected:
    void SetUp() override {
        Instellingen::zet(Instellingen::taal, "nl");
        ASSERT_TRUE(proefsite.draait());
        Instellingen::zet(Instellingen::site, proefsite.origin());
        Site::Opties opties;
        opties.melder = [this](const QString& tekst) { meldingen << tekst; };
        static int nummer = 0;
        opslag = Mappen::data() + "/webproces-" + QString::number(++nummer);
        opties.opslag = opslag;
        opties.helper = BRIMVEL_WEB;
        opties.stilTijd = stilTijd;
        site = std::make_unique<Site>(std::move(opties));
        logBegin = logTekst().size();
    }
    void TearDown() override {
        laatDoorgaan();
        site.reset();
        Instellingen::wis(Instellingen::site);
    }

    Vraag vraag(const QString& pad) { return Vraag(site->api("GET", pad, std::nullopt)); }
    bool geeftAntwoord(const QString& pad) {
        const auto uit = vraag(pad).wacht(60'000);
        return uit && *uit && (*uit)->ok;
    }
    bool ingelogd() {
        const auto uit = vraag(Site::extensiePad).wacht(60'000);
        return uit && *uit && (*uit)->ingelogd();
    }
    // Kills the web process as a crash would; returns its id.
    qint64 doodWebproces() {
        const qint64 pid = site->helperPid();
        if (pid > 0) ::kill(pid_t(pid), SIGKILL);
        return pid;
    }
    // Stops the web process as a hang would; returns its id.
    qint64 stopWebproces() {
        gestopt = site->helperPid();
        if (gestopt > 0) ::kill(pid_t(gestopt), SIGSTOP);
        return gestopt;
    }
    // Lets the web process stopped above go on, unless it is gone already.
    void laatDoorgaan() {
        if (gestopt > 0 && site && site->helperPid() == gestopt) ::kill(pid_t(gestopt), SIGCONT);
    }
    // Does to the web process what `fout` says; returns the id of the one it struck.
    qint64 treft(Fout fout) {
        const qint64 pid = site->helperPid();
        switch (fout) {
        case Fout::dood:
            doodWebproces();
            break;
        case Fout::hangt:
            stopWebproces();
            break;
        case Fout::bezig:
            stopWebproces();
            QTimer::singleShot(stilTijd / 2, [this] { laatDoorgaan(); });
            break;
        }
        return pid;
    }
    // What the log got during this test.
    QString log() { return logTekst().mid(logBegin); }
    bool loginVensterOpen() { return !X11::zoekZichtbaar(loginTitel).isEmpty(); }
    // Approves the phone-login code the board shows, read from the website since the page is in
    // another process; one of `oud`, shown by an earlier window, is not it.
    bool keurCodeGoed(const QStringList& oud = {}) {
        QString code;
        Hulp::wachtTot(
            [&] {
                code.clear();
                for (const QString& c : proefsite.openCodes())
                    if (!oud.contains(c)) code = c;
                return !code.isEmpty();
            },
            30'000);
        return !code.isEmpty() && proefsite.keurGoed(code);
    }
    // A click on the toolbar's pen reaches the controller.
    bool toolbarWerkt() {
        NepBaas baas;
        Balk balk(baas, Schermen::lijst(), {});
        balk.show();
        if (!X11::zichtbaar(&balk)) return false;
        BalkKnop* pen = nullptr;
        for (const auto& [stuk, knop] : balk.stukken())
            if (stuk == Stuk::pen) pen = knop;
        if (!pen) return false;
        X11::klik(X11::midden(pen));
        return draaiTot([&] { return baas.oproepen.contains("kies pen"); });
    }

    ProefsiteProces proefsite;
    QStringList meldingen;
    std::unique_ptr<Site> site;
    qint64 gestopt = 0;
    qsizetype logBegin = 0;
    QString opslag;
};

class WebprocesFout : public Webproces, public ::testing::WithParamInterface<Geval> {};

std::string naam(const ::testing::TestParamInfo<Geval>& info) {
    return info.param.naam;
}
void PrintTo(const Geval& geval, std::ostream* uit) {
    *uit << geval.naam;
}

} // namespace

TEST_F(Webproces, RequestsWindowsAndTheLoginGoThroughIt) {
    const auto echo = vraag("/proef/echo").wacht(60'000);
    ASSERT_TRUE(echo && *echo);
    EXPECT_EQ((*echo)->status, 200);
    ASSERT_TRUE((*echo)->data);
    EXPECT_EQ((*echo)->data->value("methode"), "GET");
    EXPECT_GT(site->helperPid(), 0);
    EXPECT_FALSE(ingelogd());

    int daarna = 0;
    site->inloggen([&] { ++daarna; });
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000));
    ASSERT_TRUE(keurCodeGoed());
    ASSERT_TRUE(Hulp::wachtTot([&] { return daarna == 1; }, 15'000));
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_TRUE(Hulp::wachtTot([&] { return !loginVensterOpen(); }));
    EXPECT_TRUE(ingelogd());

    site->gereedschapVenster();
    EXPECT_TRUE(
        Hulp::wachtTot([&] { return !X11::zoekZichtbaar("Gereedschap · Brimvel").isEmpty(); }, 30'000));
}

// A request waits while the web process crashes, hangs or is only busy: the toolbar keeps working
// meanwhile; after a crash or hang the request returns nothing with a log line and the next one
// goes to a new web process, while a busy one is left alone and answers.
TEST_P(WebprocesFout, WhileARequestWaits) {
    const Fout fout = GetParam().fout;
    const bool weg = fout == Fout::dood || fout == Fout::hangt;
    const QString pad = "/proef/traag?ms=8000";
    const Vraag traag = vraag(pad);
    ASSERT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/traag") == 1; }, 30'000));
    const qint64 eerste = treft(fout);
    ASSERT_GT(eerste, 0);
    EXPECT_TRUE(toolbarWerkt());

    const auto uit = traag.wacht(30'000);
    ASSERT_TRUE(uit.has_value()) << "the request still waits";
    const QString reden = fout == Fout::dood ? "het webproces is gestopt" : "het webproces antwoordt niet";
    if (weg) {
        // Nothing, while the website itself answers: the fault was noticed, not waited out (how
        // soon a hang is noticed is a figure of bench/hartslag_bench).
        EXPECT_FALSE(*uit);
        EXPECT_TRUE(log().contains("API " + pad + ": " + reden)) << log().toStdString();
        EXPECT_TRUE(geeftAntwoord("/proef/lijst"));
        EXPECT_NE(site->helperPid(), eerste);
    } else {
        ASSERT_TRUE(*uit);
        EXPECT_TRUE((*uit)->ok);
        EXPECT_EQ(site->helperPid(), eerste);
    }
    EXPECT_EQ(log().count("Webproces: het webproces antwoordt niet"), fout == Fout::hangt ? 1 : 0)
        << log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, WebprocesFout,
                         ::testing::Values(Geval{"Crashes", Fout::dood}, Geval{"Hangs", Fout::hangt},
                                           Geval{"BusyShorterThanTheDeadline", Fout::bezig}),
                         naam);

// Brimvel's own event loop stands still for longer than the deadline (the machine swaps, a
// browser script runs): the answer of the healthy web process waits unread meanwhile, which is
// no hang of the web process.
TEST_F(Webproces, InkStandingStillIsNoHangOfTheWebProcess) {
    ASSERT_TRUE(geeftAntwoord("/proef/lijst"));
    const qint64 pid = site->helperPid();
    // Twice, so the second stand-still begins with a question just sent.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        // The stand-still itself, the fault under test: nothing is waited for here.
        std::this_thread::sleep_for(stilTijd * 6 / 5);
    }
    EXPECT_TRUE(geeftAntwoord("/proef/lijst"));
    EXPECT_EQ(site->helperPid(), pid);
    EXPECT_FALSE(log().contains("antwoordt niet")) << log().toStdString();
}

class LoginFout : public WebprocesFout {};

// The login window that was open comes back in the new web process, and its login still runs
// what was asked after it.
TEST_P(LoginFout, WithTheLoginWindowOpen) {
    int eerste = 0;
    site->inloggen([&] { ++eerste; });
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return loginVensterOpen() && !proefsite.openCodes().isEmpty(); }, 30'000));
    const QStringList oud = proefsite.openCodes();
    const qint64 pid = treft(GetParam().fout);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(toolbarWerkt());
    ASSERT_TRUE(Hulp::wachtTot([&] { return site->helperPid() > 0 && site->helperPid() != pid; }, 60'000));
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000))
        << "the login window did not come back";

    // The teacher scans the code the window shows now.
    ASSERT_TRUE(keurCodeGoed(oud));
    ASSERT_TRUE(Hulp::wachtTot([&] { return eerste == 1; }, 15'000));
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_TRUE(ingelogd());
}

// A login survives a crash or hang of the web process (the website's session cookie has no
// expiry), a tools window asked for meanwhile is shown by the next one, and the profile's folder
// is the teacher's alone.
TEST_P(LoginFout, TheLoginOutlivesTheWebProcess) {
    site->inloggen();
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000));
    ASSERT_TRUE(keurCodeGoed());
    ASSERT_TRUE(Hulp::wachtTot([&] { return !loginVensterOpen(); }, 15'000));
    ASSERT_TRUE(ingelogd());

    const qint64 pid = treft(GetParam().fout);
    ASSERT_GT(pid, 0);
    site->gereedschapVenster();
    ASSERT_TRUE(Hulp::wachtTot([&] { return site->helperPid() > 0 && site->helperPid() != pid; }, 60'000));
    EXPECT_TRUE(ingelogd());
    EXPECT_TRUE(
        Hulp::wachtTot([&] { return !X11::zoekZichtbaar("Gereedschap · Brimvel").isEmpty(); }, 30'000));
    EXPECT_FALSE(loginVensterOpen());
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(QFileInfo(opslag).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Faults, LoginFout,
                         ::testing::Values(Geval{"Crashes", Fout::dood}, Geval{"Hangs", Fout::hangt}), naam);

// A login that really is gone after a restart (the website ended it meanwhile) is told at once.
TEST_F(Webproces, ALoginLostInARestartIsTold) {
    site->inloggen();
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000));
    ASSERT_TRUE(keurCodeGoed());
    ASSERT_TRUE(Hulp::wachtTot([&] { return !loginVensterOpen(); }, 15'000));
    ASSERT_TRUE(ingelogd());
    ASSERT_TRUE(proefsite.vergeetSessies());
    const qint64 pid = doodWebproces();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Hulp::wachtTot([&] { return meldingen.size() == 2; }, 30'000));
    EXPECT_EQ(meldingen.value(1), "Je bent niet meer ingelogd. Log opnieuw in om te versturen.");
    EXPECT_TRUE(log().contains("Webproces: na de herstart niet meer ingelogd")) << log().toStdString();
}

// Brimvel gives up on a request the website dribbles: the web process aborts it at once, so it
// holds no connection to the website until its own deadline.
TEST_F(Webproces, ARequestBrimvelGivesUpOnIsAbortedInThePage) {
    Site::Opties opties;
    opties.opslag = Mappen::data() + "/webproces-opgeven";
    opties.helper = BRIMVEL_WEB;
    opties.wachtTijd = 3s;
    site = std::make_unique<Site>(std::move(opties));
    ASSERT_TRUE(geeftAntwoord("/proef/lijst"));
    const QString pad = "/proef/druppel?ms=50";
    const auto uit = vraag(pad).wacht(30'000);
    ASSERT_TRUE(uit);
    EXPECT_FALSE(*uit);
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/druppel afgebroken") == 1; }, 8'000))
        << "the website still sends";
    EXPECT_TRUE(log().contains("API " + pad + ": geen antwoord van het webproces")) << log().toStdString();
}

// The website stores a send and then drops the connection without a reply; the engine sends the
// request once more by itself. The class still gets the clip once.
TEST_F(Webproces, ASendTheWebsiteDropsReachesTheClassOnce) {
    site->inloggen();
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000));
    ASSERT_TRUE(keurCodeGoed());
    ASSERT_TRUE(Hulp::wachtTot([&] { return !loginVensterOpen(); }, 15'000));
    ASSERT_TRUE(ingelogd());
    const QJsonObject clip{{"klasId", "k1"},
                           {"beeld", "data:image/jpeg;base64,/9j/4AAQ"},
                           {"aanwijzing", "Wat zie je?"},
                           {"kijken", false}};
    ASSERT_TRUE(proefsite.zetWegval(1));
    // The send goes out on a connection used before, the case in which the engine repeats it.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(geeftAntwoord("/proef/echo"));
    const auto uit = Vraag(site->api("POST", Site::extensiePad, clip)).wacht(60'000);
    ASSERT_TRUE(uit);
    EXPECT_EQ(proefsite.lijst("/proef/klas/k1.json").size(), 1);
}

// A web process gone wrong sends a notice of 60 MB: shown as it is, its window title would exceed
// what the X server takes in one request, which ends Brimvel. It arrives bounded.
TEST_F(Webproces, ANoticeOfTheWebProcessIsBounded) {
    const QString programma = Mappen::data() + "/nepweb.py";
    QDir().mkpath(Mappen::data());
    QFile f(programma);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/usr/bin/python3\n"
            "import json, socket, struct, sys, time\n"
            "s = socket.socket(socket.AF_UNIX)\n"
            "s.connect(sys.argv[sys.argv.index('--verbinding') + 1])\n"
            "t = json.dumps({'soort': 'melding', 'tekst': 'x' * 60000000}).encode()\n"
            "s.sendall(struct.pack('>I', len(t) + 1) + bytes([2]) + t)\n"
            "time.sleep(60)\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Site::Opties opties;
    opties.melder = [this](const QString& tekst) { meldingen << tekst; };
    opties.opslag = opslag;
    opties.helper = programma;
    site = std::make_unique<Site>(std::move(opties));
    site->start();
    ASSERT_TRUE(Hulp::wachtTot([&] { return !meldingen.isEmpty(); }, 30'000));
    EXPECT_LE(meldingen.first().size(), 500);
    EXPECT_TRUE(meldingen.first().startsWith("xxxxxxxx"));
}
