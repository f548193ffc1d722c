/*
 * Tests the site's login and tools windows against the test site. Each test opens a window through
 * `site`, and reads or drives the page inside it with `js`. It checks the result through the
 * window, the notices in `meldingen`, the `daarna` callback counter and the hidden page at
 * `Site::extensiePad`. A login ends when the test approves the shown phone code with
 * `proefsite.keurGoed`, or fills in the form after the button changes the page; the window must
 * then close on its own. Every wait goes through `Hulp::wachtTot`, which keeps the event loop
 * turning so pages load and timers fire.
 */
#include "support/webhulp.h"

#include "site/gereedschapvenster.h"
#include "site/loginvenster.h"
#include "support/browserhaak.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

using namespace webhulp;

namespace {

// The fixture adds page and login helpers on top of `SiteTest`.
class Vensters : public SiteTest {
protected:
    // The code that the phone-login page in the window shows, once it shows one.
    QString codeIn(LoginVenster* venster) {
        QString code;
        Hulp::wachtTot(
            [&] {
                code = js(venster->web()->page(), "document.getElementById('code')?.textContent ?? ''")
                           .toString();
                return !code.isEmpty();
            },
            30'000);
        return code;
    }
    bool ingelogdVolgensDeVerborgenPagina() {
        // This is true only when a reply came, it holds a value, and that value says logged in; a
        // failure at any step counts as not logged in.
        const auto uit = vraag("GET", Site::extensiePad).wacht();
        return uit && *uit && (*uit)->ingelogd();
    }
    // A QPointer turns null once its window is deleted, so a deleted window and a hidden one both
    // count as closed.
    static bool dicht(const QPointer<LoginVenster>& venster) { return !venster || !venster->isVisible(); }

    // Counts calls of the callback a test passes to `inloggen`, so a test can prove the callback
    // runs exactly once.
    int daarna = 0;
};

// A set, so a before-and-after comparison ignores the order of the windows.
QSet<QWidget*> bovensteVensters() {
    const QWidgetList lijst = QApplication::topLevelWidgets();
    return QSet<QWidget*>(lijst.begin(), lijst.end());
}

} // namespace

TEST_F(Vensters, LoginByPhoneClosesTheWindowAndSaysSo) {
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> venster = site->loginVenster();
    ASSERT_TRUE(venster);
    EXPECT_TRUE(venster->isVisible());
    EXPECT_EQ(venster->windowTitle(), "Inloggen met je telefoon · Brimvel");
    EXPECT_EQ(venster->size(), QSize(980, 720));

    const QString code = codeIn(venster);
    ASSERT_FALSE(code.isEmpty());
    EXPECT_TRUE(venster->web()->url().toString().endsWith("/tv"));
    // Not logged in before approval, so the later `true` can only come from the approval.
    EXPECT_FALSE(ingelogdVolgensDeVerborgenPagina());
    ASSERT_TRUE(proefsite.keurGoed(code));

    // Detection runs every two seconds, so the window goes within about that
    // (with room for a slow machine: a poll of every ten seconds still fails).
    QElapsedTimer klok;
    klok.start();
    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(venster); }, 8'000));
    EXPECT_LT(klok.elapsed(), 6'000);
    EXPECT_EQ(site->loginVenster(), nullptr);
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(daarna, 1);
    EXPECT_TRUE(ingelogdVolgensDeVerborgenPagina());

    // This runs longer than one poll period, so a second detection would show up here as a second
    // callback or notice.
    Hulp::draai(2'500);
    EXPECT_EQ(daarna, 1);
    EXPECT_EQ(meldingen.size(), 1);
}

TEST_F(Vensters, LoginWithTheFormThroughTheButton) {
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> venster = site->loginVenster();
    ASSERT_TRUE(venster);
    EXPECT_EQ(venster->knop()->text(), "Liever op deze Mac inloggen");
    ASSERT_FALSE(codeIn(venster).isEmpty());

    // The button swaps the phone page for the form; the form counts as loaded once its
    // 'wachtwoord' field exists.
    QTest::mouseClick(venster->knop(), Qt::LeftButton);
    ASSERT_TRUE(Hulp::wachtTot(
        [&] { return js(venster->web()->page(), "document.getElementById('wachtwoord') !== null").toBool(); },
        30'000));
    EXPECT_TRUE(venster->web()->url().toString().endsWith("/leerkracht?verder=%2Fdigibord"));
    // Fills in and submits the form inside the page; the wait for the window to close follows.
    js(venster->web()->page(), "document.getElementById('naam').value = 'juf';"
                               "document.getElementById('wachtwoord').value = 'appel';"
                               "document.getElementById('inloggen').click();");

    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(venster); }, 8'000));
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(daarna, 1);
    const auto uit = vraag("GET", Site::extensiePad).wacht();
    ASSERT_TRUE(uit && *uit && (*uit)->data);
    EXPECT_EQ((*uit)->data->value("naam"), "Juf Anna");
}

TEST_F(Vensters, ASecondLoginOnlyBringsTheFirstToTheFront) {
    int tweede = 0;
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> eerste = site->loginVenster();
    // A second request while a window is open gets the same window back; the assert at the end
    // checks that its callback never runs.
    site->inloggen([&] { ++tweede; });
    EXPECT_EQ(site->loginVenster(), eerste);
    int loginVensters = 0;
    // Adding a bool to an int adds 0 or 1, so this counts the visible login windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        loginVensters += qobject_cast<LoginVenster*>(w) && w->isVisible();
    EXPECT_EQ(loginVensters, 1);

    ASSERT_TRUE(proefsite.keurGoed(codeIn(eerste)));
    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(eerste); }, 8'000));
    // An extra half second, so a late call of either callback would be counted.
    Hulp::draai(500);
    EXPECT_EQ(daarna, 1);
    EXPECT_EQ(tweede, 0);
}

TEST_F(Vensters, ClosingItByHandDoesNothingAndTheNextWindowChecksAgain) {
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> venster = site->loginVenster();
    const QString code = codeIn(venster);
    ASSERT_FALSE(code.isEmpty());

    // Not logged in: the checks go on and the window stays.
    Hulp::draai(4'500);
    // 4.5 s covers at least two checks at two-second intervals; the server counter proves that
    // those checks reached it.
    EXPECT_TRUE(venster && venster->isVisible());
    EXPECT_GE(proefsite.teller(Site::extensiePad), 2);

    // Closing by hand clears `loginVenster()` at once.
    venster->close();
    EXPECT_EQ(site->loginVenster(), nullptr);
    // Approving after the close must bring no notice and no callback, because the checks stopped
    // with the window.
    ASSERT_TRUE(proefsite.keurGoed(code)); // the session of the closed window is now logged in
    Hulp::draai(4'500);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_EQ(daarna, 0);

    int nieuw = 0;
    // The session is already approved, so the new window closes at its first check, and only the
    // new callback runs.
    site->inloggen([&] { ++nieuw; });
    QPointer<LoginVenster> volgende = site->loginVenster();
    ASSERT_TRUE(volgende);
    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(volgende); }, 8'000));
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(nieuw, 1);
    EXPECT_EQ(daarna, 0);
}

TEST_F(Vensters, ToolsThreeTimesGivesThreeWindows) {
    for (int i = 0; i < 3; ++i)
        site->gereedschapVenster();
    ASSERT_EQ(site->open().size(), 3);
    // Three distinct pointers in the set prove each call made its own window.
    QSet<QWidget*> verschillend(site->open().begin(), site->open().end());
    EXPECT_EQ(verschillend.size(), 3);
    for (QWidget* w : site->open()) {
        auto* venster = qobject_cast<GereedschapVenster*>(w);
        ASSERT_TRUE(venster);
        EXPECT_TRUE(venster->isVisible());
        EXPECT_EQ(venster->windowTitle(), "Gereedschap · Brimvel");
        // Each window must end up on the tools page with `kies=1`.
        EXPECT_TRUE(Hulp::wachtTot(
            [&] { return venster->web()->url() == QUrl(proefsite.origin() + "/digibord/los?kies=1"); },
            30'000));
    }
    // The server counts three loads, one per window, rather than one shared page.
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/digibord/los") == 3; }, 30'000));

    // A closed tools window stays in the list and is never reused.
    site->open().first()->close();
    // The closed window stays in the list, so the count rises to four.
    site->gereedschapVenster();
    EXPECT_EQ(site->open().size(), 4);
}

// A link that asks for a new window, clicked by the teacher, goes to the default browser; no
// window of Brimvel's own appears.
TEST_F(Vensters, ANewWindowGoesToTheDefaultBrowser) {
    // While `browser` lives, http and https URLs handed to the system land in `browser.geopend`;
    // its destructor removes the handlers.
    Browserhaak browser;
    site->inloggen();
    QPointer<LoginVenster> venster = site->loginVenster();
    const QString code = codeIn(venster);
    ASSERT_FALSE(code.isEmpty());
    // Records the top-level windows now, so any new window is caught later.
    const QSet<QWidget*> voor = bovensteVensters();

    // The script returns the centre of the first `target=_blank` link as [x, y] in page
    // coordinates.
    const QVariantList plek =
        js(venster->web()->page(), "(() => { const r = document.querySelector("
                                   "'a[target=_blank]').getBoundingClientRect();"
                                   "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
            .toList();
    ASSERT_EQ(plek.size(), 2);
    // The click goes to the view's focus proxy at that centre, truncated to whole pixels.
    QWidget* doel = venster->web()->focusProxy();
    ASSERT_TRUE(doel);
    QTest::mouseClick(doel, Qt::LeftButton, {}, QPoint(plek[0].toInt(), plek[1].toInt()));

    ASSERT_TRUE(Hulp::wachtTot([&] { return !browser.geopend.isEmpty(); }, 10'000));
    // Exactly one URL was opened: the phone page carrying the code the window shows.
    EXPECT_EQ(browser.geopend, QList<QUrl>{QUrl(proefsite.origin() + "/tv/telefoon?code=" + code)});
    // Half a second more, so a window that shows up late still fails the comparison.
    Hulp::draai(500);
    EXPECT_EQ(bovensteVensters(), voor);
    EXPECT_TRUE(venster->web()->url().toString().endsWith("/tv")); // the window itself stays put
}
