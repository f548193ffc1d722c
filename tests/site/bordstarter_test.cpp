/*
 * Tests Bordstarter, which opens the website's board page. It derives a host from the site setting
 * and builds an AppleScript condition plus per-browser scripts from it. It asks running,
 * scriptable browsers in a fixed order to bring a matching tab forward, and otherwise hands the
 * page to the default browser, returning a notice when that fails. The fixture tests inject fakes
 * for the running applications, the script runner, the URL opener and the browser check; the last
 * tests use Qt's URL-handler hook through Browserhaak instead.
 */
#include "basis/instellingen.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "site/bordstarter.h"

#include "support/browserhaak.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>

namespace {

// Returns an empty string when the log cannot be opened, so the contains checks fail instead of
// crashing.
QString logTekst() {
    QFile f(Log::pad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Fixes the site setting so every expected address is under school.example.org; TearDown clears it
// so later tests see the default.
class BordstarterTest : public ::testing::Test {
protected:
    void SetUp() override { Instellingen::zet(Instellingen::site, "https://school.example.org"); }
    void TearDown() override { Instellingen::wis(Instellingen::site); }
};

// Expected condition for host school.example.org: one contains clause per board path, joined by
// or; scripts must embed it verbatim.
const QString conditieVoorbeeld = R"(u contains "school.example.org/digibord" or )"
                                  R"(u contains "school.example.org/leerkracht/presentatie" or )"
                                  R"(u contains "school.example.org/samen/bord" or )"
                                  R"(u contains "school.example.org/tv")";

} // namespace

TEST(Bordstarter, HostWithoutSchemePortOrPath) {
    // The fallback host comes from the built-in Dutch site; asserting it is non-empty keeps the
    // fallback cases from passing vacuously.
    const QString nl = QUrl(Taal::ingebouwdeSite("nl")).host();
    ASSERT_FALSE(nl.isEmpty());
    struct Geval {
        const char* site;
        QString host;
    };
    // Scheme, port and path are dropped and the host is lowercased; an empty, unparsable or
    // hostless setting falls back to the built-in host.
    const Geval gevallen[] = {
        {"https://school.example.org", "school.example.org"},
        {"http://127.0.0.1:8123", "127.0.0.1"},
        {"http://localhost:8080/sub", "localhost"},
        {"https://Example.ORG", "example.org"},
        {"https://", nl},
        {"geen adres", nl},
        {"", nl},
        // A host that would need quoting in a script never gets in.
        {"https://ev\"il.org", nl},
        {"https://a\\b.org", nl},
    };
    for (const Geval& g : gevallen)
        EXPECT_EQ(Bordstarter::host(g.site), g.host) << g.site;
}

TEST(Bordstarter, ConditionAndScriptsVerbatim) {
    EXPECT_EQ(Bordstarter::conditie("school.example.org"), conditieVoorbeeld);

    // The Chromium script counts tabs itself because it selects the tab by index; it returns "ok"
    // on the first match and "nee" when none matches.
    EXPECT_EQ(Bordstarter::chromiumScript("Google Chrome", conditieVoorbeeld),
              "tell application \"Google Chrome\"\n"
              "  repeat with w in windows\n"
              "    set i to 0\n"
              "    repeat with t in tabs of w\n"
              "      set i to i + 1\n"
              "      set u to URL of t\n"
              "      if " +
                  conditieVoorbeeld +
                  " then\n"
                  "        set active tab index of w to i\n"
                  "        set index of w to 1\n"
                  "        activate\n"
                  "        return \"ok\"\n"
                  "      end if\n"
                  "    end repeat\n"
                  "  end repeat\n"
                  "end tell\n"
                  "return \"nee\"");

    // Safari tabs can have a missing URL, so the script checks that before the condition and
    // selects the tab object directly.
    EXPECT_EQ(Bordstarter::safariScript(conditieVoorbeeld), "tell application \"Safari\"\n"
                                                            "  repeat with w in windows\n"
                                                            "    repeat with t in tabs of w\n"
                                                            "      set u to URL of t\n"
                                                            "      if u is not missing value and (" +
                                                                conditieVoorbeeld +
                                                                ") then\n"
                                                                "        set current tab of w to t\n"
                                                                "        set index of w to 1\n"
                                                                "        activate\n"
                                                                "        return \"ok\"\n"
                                                                "      end if\n"
                                                                "    end repeat\n"
                                                                "  end repeat\n"
                                                                "end tell\n"
                                                                "return \"nee\"");
}

TEST(Bordstarter, OnlyOkIsFound) {
    // Only the exact text "ok" counts: other case, a trailing newline, empty output and no output
    // are all not found.
    EXPECT_TRUE(Bordstarter::gevonden(QString("ok")));
    for (const std::optional<QString>& nee :
         {std::optional<QString>("nee"), std::optional<QString>("OK"), std::optional<QString>("ok\n"),
          std::optional<QString>(""), std::optional<QString>()})
        EXPECT_FALSE(Bordstarter::gevonden(nee));
}

// A fake platform: which browsers run, what each script answers, and what the system opens.
TEST_F(BordstarterTest, LooksForRunningBrowsersAndFallsBackToTheDefaultBrowser) {
    struct Geval {
        const char* naam;
        QSet<QString> lopend;
        QHash<QString, Bordstarter::Uitvoer> antwoorden; // application name -> what its script gives
        QStringList gevraagd;                            // the browsers asked, in order
        bool geopend;
    };
    // An Uitvoer holds output and error text; the refusal has no output, only an error, which must
    // end up in the log.
    const Bordstarter::Uitvoer ok{QString("ok"), {}}, nee{QString("nee"), {}};
    const Bordstarter::Uitvoer geweigerd{{}, QString("Not authorised to send Apple events")};
    // The cases show that Chromium-family browsers are asked before Safari whatever the set order,
    // that asking stops at the first "ok", that unknown bundle ids are never asked, and that the
    // default browser opens the page only when no browser answered "ok".
    const Geval gevallen[] = {
        {"nothing runs", {}, {}, {}, true},
        {"Chrome has the tab", {"com.google.Chrome"}, {{"Google Chrome", ok}}, {"Google Chrome"}, false},
        {"Chrome has none, Safari has",
         {"com.google.Chrome", "com.apple.Safari"},
         {{"Google Chrome", nee}, {"Safari", ok}},
         {"Google Chrome", "Safari"},
         false},
        {"Safari has none", {"com.apple.Safari"}, {{"Safari", nee}}, {"Safari"}, true},
        {"Edge refuses, Brave has",
         {"com.microsoft.edgemac", "com.brave.Browser"},
         {{"Microsoft Edge", geweigerd}, {"Brave Browser", ok}},
         {"Microsoft Edge", "Brave Browser"},
         false},
        {"odd answer counts as not found",
         {"company.thebrowser.Browser"},
         {{"Arc", {QString("ja"), {}}}},
         {"Arc"},
         true},
        {"Chromium browsers before Safari",
         {"com.apple.Safari", "com.google.Chrome"},
         {{"Google Chrome", ok}, {"Safari", ok}},
         {"Google Chrome"},
         false},
        {"unknown browsers are never asked", {"org.mozilla.firefox"}, {}, {}, true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QStringList gevraagd;
        QList<QUrl> geopend;
        // The fakes give the running bundle ids, run a script and record which application it
        // addresses, and record opened URLs while reporting success.
        Bordstarter starter([&] { return g.lopend; },
                            [&](const QString& bron) {
                                // Takes the application name from the first quoted part of the
                                // script.
                                const QString naam = bron.section('"', 1, 1); // tell application "NAME"
                                gevraagd << naam;
                                EXPECT_TRUE(bron.contains(conditieVoorbeeld));
                                // A browser without an entry gets a default Uitvoer, which counts
                                // as not found.
                                return g.antwoorden.value(naam);
                            },
                            [&](const QUrl& url) {
                                geopend << url;
                                return true;
                            });
        starter.digibord();
        EXPECT_EQ(gevraagd, g.gevraagd);
        EXPECT_EQ(geopend,
                  g.geopend ? QList<QUrl>{QUrl("https://school.example.org/digibord")} : QList<QUrl>{});
    }
    // The refused script's error text is logged under the browser search line.
    EXPECT_TRUE(logTekst().contains("  Browser zoeken: Not authorised to send Apple events\n"));
}

// On this system no browser can be scripted: the board page goes to the default browser, which
// Qt's URL-handler hook stands in for here.
TEST_F(BordstarterTest, OnThisSystemTheDefaultBrowserOpensTheBoard) {
    // Browserhaak records what the default browser would open, since no browser can be scripted
    // here.
    Browserhaak browser;
    Bordstarter().digibord();
    EXPECT_EQ(browser.geopend, QList<QUrl>{QUrl("https://school.example.org/digibord")});

    // With a trailing slash in the setting, the page is still /digibord and not //digibord.
    Instellingen::zet(Instellingen::site, "http://127.0.0.1:8123/");
    Bordstarter().digibord();
    ASSERT_EQ(browser.geopend.size(), 2);
    EXPECT_EQ(browser.geopend[1], QUrl("http://127.0.0.1:8123/digibord"));
}

TEST_F(BordstarterTest, AnInvalidAddressOpensNothingAndLogs) {
    // A space in the host makes the URL invalid: nothing is opened and the log shows the raw
    // address.
    Instellingen::zet(Instellingen::site, "https://a b.org");
    Browserhaak browser;
    Bordstarter().digibord();
    EXPECT_TRUE(browser.geopend.isEmpty());
    EXPECT_TRUE(logTekst().contains("  Digibord openen mislukt: https://a b.org/digibord\n"));
}

// With nowhere to open the page, the board button still shows something: a notice with the address.
TEST_F(BordstarterTest, WithoutABrowserTheTeacherIsToldTheAddress) {
    struct Geval {
        const char* naam;
        // The fourth constructor argument stands for the system's check for a default browser.
        bool browser; // what the system's check finds
        bool opent;   // what handing the page over reports
        bool gemeld;
    };
    const Geval gevallen[] = {
        {"a browser", true, true, false},
        {"no browser found", false, true, true},
        {"the system cannot hand it over", true, false, true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        // The log is removed per case so the final contains check reflects only this case.
        QFile::remove(Log::pad());
        QList<QUrl> geopend;
        Bordstarter starter([] { return QSet<QString>(); },
                            [](const QString&) { return Bordstarter::Uitvoer(); },
                            [&](const QUrl& url) {
                                geopend << url;
                                return g.opent;
                            },
                            [&] { return g.browser; });
        // digibord always hands the page over, and returns a notice only when no browser is found
        // or the handover reports failure.
        const std::optional<QString> melding = starter.digibord();
        EXPECT_EQ(geopend, QList<QUrl>{QUrl("https://school.example.org/digibord")}); // handed over anyway
        EXPECT_EQ(melding.has_value(), g.gemeld);
        if (melding) {
            EXPECT_TRUE(melding->endsWith("https://school.example.org/digibord")) << melding->toStdString();
            // The notice ends with the address and has no leftover %@ placeholder, so the address
            // was filled in.
            EXPECT_FALSE(melding->contains("%@"));
        }
        EXPECT_EQ(logTekst().contains("Digibord openen mislukt: "), g.gemeld);
    }
}
