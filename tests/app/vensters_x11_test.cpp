#include "support/webhulp.h"

#include "controls/balk.h"
#include "controls/balkknop.h"
#include "site/gereedschapvenster.h"
#include "site/loginvenster.h"
#include "site/stillepagina.h"
#include "support/browserhaak.h"
#include "support/nepbaas.h"
#include "support/x11.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <csignal>

using namespace webhulp;

namespace {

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
        const auto uit = vraag("GET", Websessie::extensiePad).wacht();
        return uit && *uit && (*uit)->ingelogd();
    }
    static bool dicht(const QPointer<LoginVenster>& venster) { return !venster || !venster->isVisible(); }

    int daarna = 0;
};

// Whether process `pid` is gone (or only waits to be reaped).
bool weg(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray regel = stat.readAll();
    const qsizetype na = regel.lastIndexOf(')');
    return na < 0 || regel.mid(na + 2, 1) == "Z";
}

GereedschapVenster* geladenGereedschapVenster(Websessie& site, const QString& origin) {
    site.gereedschapVenster();
    auto* venster = qobject_cast<GereedschapVenster*>(site.open().last());
    if (!venster ||
        !Hulp::wachtTot([&] { return venster->web()->url() == QUrl(origin + "/digibord/los?kies=1"); },
                        30'000))
        return nullptr;
    Hulp::wachtTot([&] { return venster->web()->page()->renderProcessPid() > 0; }, 10'000);
    return venster;
}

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
    EXPECT_FALSE(ingelogdVolgensDeVerborgenPagina());
    const int vragenVoor = proefsite.teller(Websessie::extensiePad);
    ASSERT_TRUE(proefsite.keurGoed(code));

    // The first question after the approval closes the window (a second one when the first
    // was already on its way); how often it asks is a setting of its own, not a matter of speed.
    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(venster); }));
    EXPECT_LE(proefsite.teller(Websessie::extensiePad) - vragenVoor, 2);
    EXPECT_EQ(site->loginVenster(), nullptr);
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(daarna, 1);
    EXPECT_TRUE(ingelogdVolgensDeVerborgenPagina());

    Hulp::draai(2'500);
    EXPECT_EQ(daarna, 1);
    EXPECT_EQ(meldingen.size(), 1);
}

// The explanation's 14 points are design points, logical pixels, as in the toolbar and notice.
TEST_F(Vensters, TheExplanationIsSetInDesignPoints) {
    site->inloggen();
    LoginVenster* venster = site->loginVenster();
    ASSERT_TRUE(venster);
    QFont inPixels = venster->uitleg()->font();
    inPixels.setPixelSize(14);
    EXPECT_NEAR(QFontMetricsF(venster->uitleg()->font(), venster->uitleg()).height(),
                QFontMetricsF(inPixels, venster->uitleg()).height(), 0.5);
    EXPECT_EQ(venster->uitleg()->font().weight(), QFont::Medium);
}

TEST_F(Vensters, LoginWithTheFormThroughTheButton) {
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> venster = site->loginVenster();
    ASSERT_TRUE(venster);
    EXPECT_EQ(venster->knop()->text(), "Liever op deze computer inloggen");
    ASSERT_FALSE(codeIn(venster).isEmpty());

    QTest::mouseClick(venster->knop(), Qt::LeftButton);
    ASSERT_TRUE(Hulp::wachtTot(
        [&] { return js(venster->web()->page(), "document.getElementById('wachtwoord') !== null").toBool(); },
        30'000));
    EXPECT_TRUE(venster->web()->url().toString().endsWith("/leerkracht?verder=%2Fdigibord"));
    js(venster->web()->page(), "document.getElementById('naam').value = 'juf';"
                               "document.getElementById('wachtwoord').value = 'appel';"
                               "document.getElementById('inloggen').click();");

    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(venster); }));
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(daarna, 1);
    const auto uit = vraag("GET", Websessie::extensiePad).wacht();
    ASSERT_TRUE(uit && *uit && (*uit)->data);
    EXPECT_EQ((*uit)->data->value("naam"), "Juf Anna");
}

TEST_F(Vensters, ASecondLoginOnlyBringsTheFirstToTheFront) {
    int tweede = 0;
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> eerste = site->loginVenster();
    site->inloggen([&] { ++tweede; });
    EXPECT_EQ(site->loginVenster(), eerste);
    int loginVensters = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        loginVensters += qobject_cast<LoginVenster*>(w) && w->isVisible();
    EXPECT_EQ(loginVensters, 1);

    ASSERT_TRUE(proefsite.keurGoed(codeIn(eerste)));
    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(eerste); }));
    Hulp::draai(500);
    EXPECT_EQ(daarna, 1);
    EXPECT_EQ(tweede, 0);
}

TEST_F(Vensters, ClosingItByHandDoesNothingAndTheNextWindowChecksAgain) {
    site->inloggen([this] { ++daarna; });
    QPointer<LoginVenster> venster = site->loginVenster();
    const QString code = codeIn(venster);
    ASSERT_FALSE(code.isEmpty());

    // Not logged in: the checks go on and the window stays. Waited for, not
    // slept: on a busy machine two checks may take longer than four seconds.
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller(Websessie::extensiePad) >= 2; }, 20'000));
    EXPECT_TRUE(venster && venster->isVisible());

    venster->close();
    EXPECT_EQ(site->loginVenster(), nullptr);
    ASSERT_TRUE(proefsite.keurGoed(code)); // the session of the closed window is now logged in
    Hulp::draai(4'500);
    EXPECT_TRUE(meldingen.isEmpty());
    EXPECT_EQ(daarna, 0);

    int nieuw = 0;
    site->inloggen([&] { ++nieuw; });
    QPointer<LoginVenster> volgende = site->loginVenster();
    ASSERT_TRUE(volgende);
    ASSERT_TRUE(Hulp::wachtTot([&] { return dicht(volgende); }));
    EXPECT_EQ(meldingen, QStringList{"Je bent ingelogd"});
    EXPECT_EQ(nieuw, 1);
    EXPECT_EQ(daarna, 0);
}

TEST_F(Vensters, ToolsThreeTimesGivesThreeWindows) {
    for (int i = 0; i < 3; ++i)
        site->gereedschapVenster();
    ASSERT_EQ(site->open().size(), 3);
    QSet<QWidget*> verschillend(site->open().begin(), site->open().end());
    EXPECT_EQ(verschillend.size(), 3);
    for (QWidget* w : site->open()) {
        auto* venster = qobject_cast<GereedschapVenster*>(w);
        ASSERT_TRUE(venster);
        EXPECT_TRUE(venster->isVisible());
        EXPECT_EQ(venster->windowTitle(), "Gereedschap · Brimvel");
        EXPECT_TRUE(Hulp::wachtTot(
            [&] { return venster->web()->url() == QUrl(proefsite.origin() + "/digibord/los?kies=1"); },
            30'000));
    }
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/digibord/los") == 3; }, 30'000));

    // A closed tools window is not reused: the next one is new.
    QPointer<QWidget> eerste = site->open().first();
    eerste->close();
    site->gereedschapVenster();
    EXPECT_EQ(site->open().size(), 3);
    EXPECT_FALSE(site->open().contains(eerste.data()));
}

// Closing a tools window lets go of its page and of the web process that ran it; the hidden page
// keeps its own.
TEST_F(Vensters, AClosedToolsWindowReleasesItsPageAndProcess) {
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    const qint64 stillePid = site->stil()->renderProcessPid();
    QList<QPointer<QWebEnginePage>> paginas;
    QList<qint64> pids;
    for (int i = 0; i < 2; ++i) {
        GereedschapVenster* venster = geladenGereedschapVenster(*site, proefsite.origin());
        ASSERT_TRUE(venster);
        paginas << venster->web()->page();
        pids << venster->web()->page()->renderProcessPid();
    }
    ASSERT_FALSE(pids.contains(stillePid)) << "the windows share the hidden page's process";

    for (QWidget* venster : QList<QWidget*>(site->open()))
        venster->close();
    EXPECT_TRUE(site->open().isEmpty());
    EXPECT_TRUE(Hulp::wachtTot([&] { return !paginas[0] && !paginas[1]; })) << "the pages live on";
    for (const qint64 pid : pids)
        EXPECT_TRUE(Hulp::wachtTot([&] { return weg(pid); }, 20'000)) << "process " << pid << " lives on";
    EXPECT_FALSE(weg(stillePid));
    ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
}

// A page that keeps asking for dialogs holds up neither the toolbar nor itself: no dialog is
// modal, questions are declined at once, and the latest message shows in the page's own window.
TEST_F(Vensters, APagesDialogsBlockNeitherTheToolbarNorThePage) {
    NepBaas baas;
    Balk balk(baas, Schermen::lijst(), {});
    balk.show();
    ASSERT_TRUE(X11::zichtbaar(&balk));
    GereedschapVenster* venster = geladenGereedschapVenster(*site, proefsite.origin());
    ASSERT_TRUE(venster);

    // Without the fix a modal dialog would hold the test in its own event loop; this closes any
    // such dialog after a grace period, and notes that there was one.
    bool modaal = false;
    QTimer nood;
    QObject::connect(&nood, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            modaal = true;
            m->close();
        }
    });
    nood.start(300);

    js(venster->web()->page(),
       "setInterval(() => alert('melding ' + Date.now()), 5);"
       "setTimeout(() => { let ja = 0; for (let i = 0; i < 5; ++i) { alert('melding ' + i);"
       "if (confirm('zeker?')) ++ja; if (prompt('naam?', 'x') !== null) ++ja; }"
       "document.title = 'klaar ' + ja; }, 0); 1");
    EXPECT_TRUE(Hulp::wachtTot([&] { return venster->web()->title() == "klaar 0"; }, 10'000));

    BalkKnop* pen = nullptr;
    for (const auto& [stuk, knop] : balk.stukken())
        if (stuk == Stuk::pen) pen = knop;
    ASSERT_TRUE(pen);
    X11::klik(X11::midden(pen));
    EXPECT_TRUE(Hulp::wachtTot([&] { return baas.oproepen.contains("kies pen"); }));

    const QList<QMessageBox*> meldingen = venster->findChildren<QMessageBox*>();
    ASSERT_EQ(meldingen.size(), 1);
    EXPECT_TRUE(meldingen[0]->isVisible());
    EXPECT_EQ(meldingen[0]->windowModality(), Qt::NonModal);
    EXPECT_TRUE(meldingen[0]->text().startsWith("melding "));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(modaal);
    nood.stop();
}

// A link that asks for a new window, clicked by the teacher, goes to the default browser; no
// window of Brimvel's own appears.
TEST_F(Vensters, ANewWindowGoesToTheDefaultBrowser) {
    Browserhaak browser;
    site->inloggen();
    QPointer<LoginVenster> venster = site->loginVenster();
    const QString code = codeIn(venster);
    ASSERT_FALSE(code.isEmpty());
    const QSet<QWidget*> voor = bovensteVensters();

    const QVariantList plek =
        js(venster->web()->page(), "(() => { const r = document.querySelector("
                                   "'a[target=_blank]').getBoundingClientRect();"
                                   "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
            .toList();
    ASSERT_EQ(plek.size(), 2);
    QWidget* doel = venster->web()->focusProxy();
    ASSERT_TRUE(doel);
    QTest::mouseClick(doel, Qt::LeftButton, {}, QPoint(plek[0].toInt(), plek[1].toInt()));

    ASSERT_TRUE(Hulp::wachtTot([&] { return !browser.geopend.isEmpty(); }, 10'000));
    EXPECT_EQ(browser.geopend, QList<QUrl>{QUrl(proefsite.origin() + "/tv/telefoon?code=" + code)});
    Hulp::draai(500);
    EXPECT_EQ(bovensteVensters(), voor);
    EXPECT_TRUE(venster->web()->url().toString().endsWith("/tv")); // the window itself stays put
}
