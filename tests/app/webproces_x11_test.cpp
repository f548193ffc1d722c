// Brimvel's own side of the website session: everything goes through the web process, and that
// process may die at any moment without taking the toolbar along.
#include "support/webhulp.h"

#include "controls/balk.h"
#include "controls/balkknop.h"
#include "site/site.h"
#include "support/nepbaas.h"
#include "support/x11.h"

#include <QJsonArray>
#include <csignal>

using namespace webhulp;

namespace {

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
        opties.opslag = Mappen::data() + "/webproces-" + QString::number(++nummer);
        opties.helper = BRIMVEL_WEB;
        site = std::make_unique<Site>(std::move(opties));
    }
    void TearDown() override {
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
    bool loginVensterOpen() { return !X11::zoekZichtbaar(loginTitel).isEmpty(); }
    // Approves the phone-login code the board shows, read from the website since the page is in
    // another process.
    bool keurCodeGoed() {
        QString code;
        Hulp::wachtTot(
            [&] {
                const QJsonArray codes = proefsite.lijst("/proef/codes");
                code = codes.isEmpty() ? QString() : codes.last().toString();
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
        return draaiTot([&] { return baas.oproepen.contains("kies pen"); }, 3'000);
    }

    ProefsiteProces proefsite;
    QStringList meldingen;
    std::unique_ptr<Site> site;
};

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
    EXPECT_TRUE(Hulp::wachtTot([&] { return !loginVensterOpen(); }, 5'000));
    EXPECT_TRUE(ingelogd());

    site->gereedschapVenster();
    EXPECT_TRUE(
        Hulp::wachtTot([&] { return !X11::zoekZichtbaar("Gereedschap · Brimvel").isEmpty(); }, 30'000));
}

TEST_F(Webproces, KilledWhileARequestWaits) {
    const Vraag traag = vraag("/proef/traag?ms=8000");
    ASSERT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/traag") == 1; }, 30'000));
    const qint64 eerste = doodWebproces();
    ASSERT_GT(eerste, 0);

    const auto uit = traag.wacht(5'000);
    ASSERT_TRUE(uit.has_value()) << "the request still waits";
    EXPECT_FALSE(*uit);
    EXPECT_TRUE(logTekst().contains("API /proef/traag?ms=8000: het webproces is gestopt"))
        << logTekst().toStdString();
    EXPECT_TRUE(toolbarWerkt());

    EXPECT_TRUE(geeftAntwoord("/proef/lijst"));
    EXPECT_NE(site->helperPid(), eerste);
}

TEST_F(Webproces, KilledWithTheLoginWindowOpen) {
    int eerste = 0;
    site->inloggen([&] { ++eerste; });
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000));
    const qint64 pid = doodWebproces();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Hulp::wachtTot([&] { return !loginVensterOpen(); }, 10'000));
    EXPECT_TRUE(toolbarWerkt());

    // The next window works, and only its own login counts.
    int tweede = 0;
    site->inloggen([&] { ++tweede; });
    ASSERT_TRUE(Hulp::wachtTot([&] { return loginVensterOpen(); }, 30'000));
    EXPECT_NE(site->helperPid(), pid);
    ASSERT_TRUE(keurCodeGoed());
    ASSERT_TRUE(Hulp::wachtTot([&] { return tweede == 1; }, 15'000));
    EXPECT_EQ(eerste, 0);
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
}
