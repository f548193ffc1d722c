#include "support/webhulp.h"

#include "site/brugscript.h"
#include "site/stillepagina.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace webhulp;

namespace {

class Api : public SiteTest {};

QJsonObject dataVan(const std::optional<std::optional<Antwoord>>& uit) {
    return uit && *uit && (*uit)->data ? *(*uit)->data : QJsonObject();
}

} // namespace

// The hidden page is loaded before the first fetch runs: the fetch itself sees the
// "/robots.txt" request counted. Later requests reuse the page.
TEST_F(Api, FirstRequestLoadsRobotsTxtThenNoMore) {
    const auto eerste = vraag("GET", "/proef/tellers").wacht();
    ASSERT_TRUE(eerste && *eerste);
    EXPECT_EQ(dataVan(eerste).value("/robots.txt").toInt(), 1);
    EXPECT_EQ(dataVan(eerste).value("/proef/tellers").toInt(), 1);

    const auto tweede =
        vraag("POST", "/proef/echo", QJsonObject{{"a", "é"}, {"b", QJsonArray{1, true}}}).wacht();
    ASSERT_TRUE(tweede && *tweede);
    const QJsonObject echo = dataVan(tweede);
    EXPECT_EQ(echo.value("methode"), "POST");
    EXPECT_EQ(echo.value("x-zarpim-balk"), "1");
    EXPECT_EQ(echo.value("content-type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(echo.value("body").toString().toUtf8()).object(),
              (QJsonObject{{"a", "é"}, {"b", QJsonArray{1, true}}}));

    const auto derde = vraag("GET", "/proef/echo").wacht();
    ASSERT_TRUE(derde && *derde);
    EXPECT_EQ(dataVan(derde).value("methode"), "GET");
    EXPECT_EQ(dataVan(derde).value("body"), QJsonValue::Null);
    EXPECT_EQ(dataVan(derde).value("x-zarpim-balk"), "1");

    EXPECT_EQ(proefsite.teller("/robots.txt"), 1);
    EXPECT_EQ(proefsite.teller("/proef/echo"), 2);
}

TEST_F(Api, TwoRequestsBeforeThePageIsReadyBothArrive) {
    const Vraag a = vraag("GET", "/proef/echo");
    const Vraag b = vraag("POST", "/proef/echo", QJsonObject{{"b", 2}});
    const auto ua = a.wacht(), ub = b.wacht();
    ASSERT_TRUE(ua && *ua);
    ASSERT_TRUE(ub && *ub);
    EXPECT_EQ(dataVan(ua).value("methode"), "GET");
    EXPECT_EQ(dataVan(ub).value("methode"), "POST");
    EXPECT_GE(proefsite.teller("/robots.txt"), 1);
    EXPECT_EQ(proefsite.teller("/proef/echo"), 2);
}

TEST_F(Api, RepliesOfTheWebsite) {
    struct Geval {
        const char *methode, *pad;
        bool ok;
        int status;
        std::optional<QJsonObject> data;
    };
    const Geval gevallen[] = {
        {"GET", "/proef/leeg", true, 204, std::nullopt},
        {"POST", "/proef/leeg", true, 204, std::nullopt},
        {"GET", "/proef/lijst", true, 200, std::nullopt},
        {"GET", "/proef/fout401", false, 401, QJsonObject{{"fout", "niet ingelogd"}}},
        {"POST", "/proef/fout401", false, 401, QJsonObject{{"fout", "niet ingelogd"}}},
        {"GET", "/proef/fout500", false, 500, std::nullopt},
        {"GET", "/api/leerkracht/extensie", true, 200, QJsonObject{{"ingelogd", false}}},
        {"POST", "/api/leerkracht/extensie", false, 401, QJsonObject{{"fout", "niet ingelogd"}}},
        {"GET", "/bestaat/niet", false, 404, std::nullopt},
    };
    const QString logVoor = logTekst();
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.methode) + " " + g.pad);
        const auto uit = vraag(g.methode, g.pad,
                               QString(g.methode) == "POST" ? std::optional(QJsonObject{}) : std::nullopt)
                             .wacht();
        ASSERT_TRUE(uit && *uit);
        EXPECT_EQ((*uit)->ok, g.ok);
        EXPECT_EQ((*uit)->status, g.status);
        EXPECT_EQ((*uit)->data, g.data);
    }
    EXPECT_EQ(logTekst(), logVoor); // replies, even errors, are no failures of the bridge
}

// The reply comes back through the console in pieces; a large one must arrive whole, also when
// a piece ends in the middle of a character that takes two UTF-16 code units.
TEST_F(Api, ALargeReplyArrivesWhole) {
    const QString plaatjes = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40'000);
    const QStringList beelden = {"data:image/jpeg;base64," + QString(149'977, 'A'), plaatjes, "y" + plaatjes};
    for (const QString& beeld : beelden) {
        const auto uit = vraag("POST", "/proef/echo", QJsonObject{{"beeld", beeld}}).wacht();
        ASSERT_TRUE(uit && *uit);
        EXPECT_EQ(
            QJsonDocument::fromJson(dataVan(uit).value("body").toString().toUtf8()).object().value("beeld"),
            beeld);
    }
}

TEST_F(Api, WithoutAWebsiteNothingAndALogLine) {
    const QString regel = "  API /api/leerkracht/extensie: ";
    // Stopped before the hidden page could load it.
    proefsite.stop();
    const auto eerst = vraag("GET", "/api/leerkracht/extensie").wacht();
    ASSERT_TRUE(eerst) << "the request never finished";
    EXPECT_FALSE(*eerst);
    const QString log = logTekst();
    const qsizetype plek = log.lastIndexOf(regel);
    ASSERT_GE(plek, 0) << log.toStdString();
    EXPECT_GT(log.indexOf('\n', plek) - plek, regel.size()) << "no description after the path";
}

TEST_F(Api, AWebsiteThatGoesAwayAfterLoadingGivesNothingAndALogLine) {
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    proefsite.stop();
    const auto uit = vraag("POST", "/api/leerkracht/extensie", QJsonObject{{"klasId", "k1"}}).wacht();
    ASSERT_TRUE(uit) << "the request never finished";
    EXPECT_FALSE(*uit);
    EXPECT_TRUE(logTekst().contains(QRegularExpression("  API /api/leerkracht/extensie: \\S.*\n")));
}

TEST_F(Api, ANewWebsiteLoadsTheHiddenPageAgain) {
    ProefsiteProces andere;
    ASSERT_TRUE(andere.draait());
    ASSERT_TRUE(vraag("GET", "/proef/echo").wacht().value_or(std::nullopt));
    ASSERT_EQ(proefsite.teller("/proef/echo"), 1);

    Instellingen::zet(Instellingen::site, andere.origin());
    const auto uit = vraag("GET", "/proef/tellers").wacht();
    ASSERT_TRUE(uit && *uit);
    EXPECT_EQ(dataVan(uit).value("/robots.txt").toInt(), 1); // loaded on the new origin first
    EXPECT_TRUE(site->stil()->url().toString().startsWith(andere.origin() + "/"));
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    EXPECT_EQ(andere.teller("/proef/leeg"), 1);
    EXPECT_EQ(proefsite.teller("/proef/leeg"), 0);
    EXPECT_EQ(proefsite.teller("/robots.txt"), 1);
}

// Scripts of the page itself replace fetch and console.log and keep logging made-up replies
// under guessed tags; every reply still comes from the website.
TEST_F(Api, ThePageCannotForgeReplies) {
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    QSignalSpy geladen(site->stil(), &QWebEnginePage::loadFinished);
    site->stil()->load(QUrl(proefsite.origin() + "/proef/vals"));
    ASSERT_TRUE(geladen.wait(30'000));
    ASSERT_EQ(js(site->stil(), "document.getElementById('status') !== null"), true);
    ASSERT_EQ(js(site->stil(), "String(window.fetch).includes('vals')"), true);

    for (int i = 0; i < 3; ++i) {
        const auto echo = vraag("GET", "/proef/echo").wacht();
        ASSERT_TRUE(echo && *echo);
        EXPECT_EQ((*echo)->status, 200);
        EXPECT_EQ(dataVan(echo).value("methode"), "GET");
        const auto fout = vraag("GET", "/proef/fout401").wacht();
        ASSERT_TRUE(fout && *fout);
        EXPECT_EQ((*fout)->status, 401);
        EXPECT_FALSE((*fout)->ok);
    }
    EXPECT_EQ(proefsite.teller("/proef/echo"), 3);
}

// A load that never answers counts as failed after the load time; the request then goes nowhere,
// not to the website whose document the page still holds.
TEST_F(Api, APageThatDoesNotLoadSendsNothing) {
    site = maakSite(std::chrono::seconds(2));
    QTcpServer zwijger; // accepts and never answers
    ASSERT_TRUE(zwijger.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> verbindingen;
    QObject::connect(&zwijger, &QTcpServer::newConnection, [&] {
        while (zwijger.hasPendingConnections())
            verbindingen << zwijger.nextPendingConnection();
    });

    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    const QString stil = QString("http://127.0.0.1:%1").arg(zwijger.serverPort());
    Instellingen::zet(Instellingen::site, stil);
    const auto uit = vraag("GET", "/proef/echo").wacht();
    ASSERT_TRUE(uit) << "the request never finished";
    EXPECT_FALSE(*uit);
    EXPECT_FALSE(site->stil()->geladen());
    EXPECT_EQ(proefsite.teller("/proef/echo"), 0);
    EXPECT_TRUE(logTekst().contains("  API /proef/echo: "));

    Instellingen::zet(Instellingen::site, proefsite.origin());
    const auto weer = vraag("GET", "/proef/echo").wacht();
    ASSERT_TRUE(weer && *weer);
    EXPECT_EQ(proefsite.teller("/proef/echo"), 1);
}

// A request under way when the hidden page moves to another origin gets nothing at once instead
// of waiting forever for a document that is gone.
TEST_F(Api, ARequestUnderwayWhenTheWebsiteChangesDoesNotHang) {
    ProefsiteProces andere;
    ASSERT_TRUE(andere.draait());
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));

    const Vraag traag = vraag("GET", "/proef/traag?ms=8000");
    ASSERT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/traag") == 1; }));
    Instellingen::zet(Instellingen::site, andere.origin());
    const Vraag nieuw = vraag("GET", "/proef/leeg");

    // Nothing, while the website would answer it: it ended on the change, not on the website.
    const auto uitTraag = traag.wacht();
    ASSERT_TRUE(uitTraag) << "the request under way hung";
    EXPECT_FALSE(*uitTraag);
    EXPECT_TRUE(logTekst().contains("  API /proef/traag?ms=8000: "));
    const auto uitNieuw = nieuw.wacht();
    ASSERT_TRUE(uitNieuw && *uitNieuw);
    EXPECT_EQ((*uitNieuw)->status, 204);
}

// The website answers the hidden page's first document with an error and no body (the engine then
// shows an error page of its own under the website's address) or with no content at all (the
// previous document stays). Requests still run in a document of the website, with its cookies
// both ways.
TEST_F(Api, AnEmptyFirstPageKeepsTheBridgeWorking) {
    for (const int status : {404, 500, 204}) {
        SCOPED_TRACE(status);
        site = maakSite();
        ASSERT_TRUE(proefsite.zetRobots(status));
        const int robotsVoor = proefsite.teller("/robots.txt");

        const auto echo = vraag("POST", "/proef/echo", QJsonObject{{"a", 1}}).wacht();
        ASSERT_TRUE(echo && *echo);
        EXPECT_EQ(dataVan(echo).value("body"), R"({"a":1})");
        EXPECT_EQ(proefsite.teller("/robots.txt"), robotsVoor + 1);
        EXPECT_EQ(js(site->stil(), "self.origin"), proefsite.origin());

        // The phone-login page hands out a session cookie; the next request carries it.
        ASSERT_TRUE(vraag("GET", "/tv").wacht().value_or(std::nullopt));
        const auto sessie = vraag("GET", "/proef/echo").wacht();
        ASSERT_TRUE(sessie && *sessie);
        EXPECT_EQ(dataVan(sessie).value("sessie"), true);
    }
}

// The hidden page's first document redirects to another website: requests still go to the
// website of the setting, never with the other one's session.
TEST_F(Api, ARedirectOfTheFirstPageDoesNotMoveTheRequests) {
    ProefsiteProces andere;
    ASSERT_TRUE(andere.draait());
    ASSERT_TRUE(proefsite.zetRobots(302, andere.origin() + "/robots.txt"));
    const auto uit = vraag("GET", "/proef/echo").wacht();
    ASSERT_TRUE(uit && *uit);
    EXPECT_EQ(dataVan(uit).value("methode"), "GET");
    EXPECT_EQ(andere.teller("/robots.txt"), 1);
    EXPECT_EQ(proefsite.teller("/proef/echo"), 1);
    EXPECT_EQ(andere.teller("/proef/echo"), 0);
    EXPECT_EQ(js(site->stil(), "self.origin"), proefsite.origin());
}

// A reply beyond the bound is refused in the page before it is read, whether or not the website
// says its length: the request counts as no reply and the log says why.
TEST_F(Api, AReplyBeyondTheBoundCountsAsNoReply) {
    const QString grens = QString::number(Brugscript::grens);
    const QString eenMeer = QString::number(Brugscript::grens + 1);
    struct Geval {
        QString pad;
        bool antwoord;
    };
    const Geval gevallen[] = {
        {"/proef/groot?bytes=" + grens, true},
        {"/proef/groot?bytes=" + grens + "&stroom=1", true},
        {"/proef/groot?bytes=" + eenMeer, false},
        {"/proef/groot?bytes=" + eenMeer + "&stroom=1", false},
        {"/proef/groot?bytes=67108864&stroom=1", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.pad.toStdString());
        const auto uit = vraag("GET", g.pad).wacht();
        ASSERT_TRUE(uit) << "the request never finished";
        ASSERT_EQ(uit->has_value(), g.antwoord);
        if (g.antwoord) {
            EXPECT_EQ((*uit)->status, 200);
            EXPECT_EQ(dataVan(uit).value("tekst").toString().size(), Brugscript::grens - 12);
        } else {
            EXPECT_TRUE(
                logTekst().contains("  API " + g.pad + ": Error: antwoord groter dan " + grens + " bytes\n"));
        }
    }
}

// Two identical requests at the same time are independent: the second does not wait for the
// first (as the engine's HTTP cache would make it).
TEST_F(Api, TwoIdenticalRequestsAtOnceDoNotWaitForEachOther) {
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    const Vraag a = vraag("GET", "/proef/traag?ms=10000");
    const Vraag b = vraag("GET", "/proef/traag?ms=10000");
    // Both reach the website while the first still waits for its answer.
    bool beideVoorHetAntwoord = false;
    ASSERT_TRUE(Hulp::wachtTot(
        [&] {
            const bool aKlaar = a.klaar();
            if (proefsite.teller("/proef/traag") < 2) return aKlaar;
            beideVoorHetAntwoord = !aKlaar;
            return true;
        },
        60'000));
    EXPECT_TRUE(beideVoorHetAntwoord)
        << "the second request reached the website only after the first was answered";
    const auto ua = a.wacht(), ub = b.wacht();
    ASSERT_TRUE(ua && *ua && ub && *ub);
    EXPECT_EQ(dataVan(ua).value("traag"), 10000);
    EXPECT_EQ(dataVan(ub).value("traag"), 10000);
}

// A website that dribbles its replies: each request ends at its deadline with nothing and a log
// line, and lets go of its connection, so more such requests than the engine keeps connections to
// one host leave the next request free to reach the website.
TEST_F(Api, ADribblingWebsiteHoldsNoRequestBeyondItsDeadline) {
    site = maakSite(std::chrono::seconds(60), std::chrono::milliseconds(2'000));
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    const QString pad = "/proef/druppel?ms=50";
    std::vector<Vraag> traag;
    for (int i = 0; i < 8; ++i)
        traag.push_back(
            vraag(i % 2 ? "POST" : "GET", pad, i % 2 ? std::optional(QJsonObject{}) : std::nullopt));
    for (const Vraag& v : traag) {
        const auto uit = v.wacht(15'000);
        ASSERT_TRUE(uit) << "a dribbled request still waits";
        EXPECT_FALSE(*uit);
    }
    EXPECT_TRUE(logTekst().contains("  API " + pad + ": geen antwoord binnen 2000 ms\n"));
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/druppel afgebroken") == 8; }, 10'000))
        << proefsite.teller("/proef/druppel afgebroken");
    const auto daarna = vraag("GET", "/proef/echo").wacht(15'000);
    ASSERT_TRUE(daarna && *daarna);
    EXPECT_EQ(dataVan(daarna).value("methode"), "GET");
}

// The caller gives up on a request before its deadline: the page aborts the fetch at once, before
// or after it went out.
TEST_F(Api, ARequestGivenUpIsAbortedInThePage) {
    const QString pad = "/proef/druppel?ms=50";
    const Vraag eerst = Vraag(site->api("GET", pad, std::nullopt, 7));
    site->breekAf(7); // still waiting for the hidden page
    const auto nooit = eerst.wacht(15'000);
    ASSERT_TRUE(nooit);
    EXPECT_FALSE(*nooit);

    const Vraag later = Vraag(site->api("GET", pad, std::nullopt, 8));
    ASSERT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/druppel") == 1; }, 15'000));
    site->breekAf(8);
    const auto uit = later.wacht(3'000);
    ASSERT_TRUE(uit) << "the request went on after it was given up";
    EXPECT_FALSE(*uit);
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/druppel afgebroken") == 1; }, 10'000));
    EXPECT_TRUE(logTekst().contains("  API " + pad + ": afgebroken\n"));
}
