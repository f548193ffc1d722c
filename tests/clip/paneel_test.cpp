/*
 * Drives the send panel through `Paneel` and `PaneelVenster` against a `NepWebsite` that answers
 * requests strictly in the order they were made, only when a test calls `antwoord`. The
 * `SendPanel` fixture sets Dutch texts, forgets the remembered class and installs an environment
 * of website, notice collector, optional rectangles to keep clear of and, in some tests, a
 * patience. `open` shows a clip, whose first request is the class list, and optionally answers it
 * and waits until loading ends. Tests then check states, buttons and keys, placement beside a
 * toolbar, layout of long names, the question form, and colours under a dark theme. Because
 * answers are matched by position, each test must answer or settle every request it leaves open
 * before the next answer is meant for a later one.
 */
#include "basis/instellingen.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "clip/keuze.h"
#include "clip/knipmaat.h"
#include "clip/paneel.h"
#include "clip/paneelvorm.h"
#include "clip/voorbeeld.h"
#include "nep.h"
#include "support/hulp.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using Stand = PaneelModel::Stand;
using Soort = PaneelModel::Soort;
using Antwoord = Website::Antwoord;

// Builds a solid green JPEG of the given size, 400 × 300 by default, and returns it as the data
// URL the panel is shown with; tests pick the size to check the preview's scaling.
QString clip(QSize maat = {400, 300}) {
    QImage beeld(maat, QImage::Format_RGB32);
    beeld.fill(QColor(30, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer is a temporary; it writes into `bytes` through the buffer before the buffer and
    // the array are read.
    QImageWriter(&buffer, "jpeg").write(beeld);
    return Knipmaat::dataUrl(bytes);
}

// Returns n classes with ids k1…kn and names offset by four: `klassen(3)` gives k1 "Groep 5", k2
// "Groep 6", k3 "Groep 7", which is why an open class k2 shows as "Groep 6" in the picker.
QJsonArray klassen(int n) {
    QJsonArray a;
    for (int i = 1; i <= n; ++i)
        a.append(QJsonObject{{"id", QString("k%1").arg(i)}, {"naam", QString("Groep %1").arg(i + 4)}});
    return a;
}

// Turns buttons into their texts, marking the default one, so one list comparison checks both the
// order of the buttons and which one Return presses.
QStringList teksten(const QList<QPushButton*>& knoppen) {
    QStringList uit;
    for (QPushButton* k : knoppen)
        uit << k->text() + (k->isDefault() ? " (default)" : "");
    return uit;
}

struct SendPanel : ::testing::Test {
    NepWebsite web;
    QStringList meldingen;

    // The stored class is cleared because a send stores the chosen class (k3 in the failed-send
    // test) and would otherwise preselect it in later tests. The third environment member, empty
    // here, supplies rectangles the panel keeps clear of.
    void SetUp() override {
        Instellingen::zet(Instellingen::taal, "nl");
        Instellingen::wis(Instellingen::klas);
        Paneel::zetOmgeving({&web, [this](const QString& t) { meldingen << t; }, {}});
    }
    // Closes the panel before clearing the environment, then calls `Hulp::draai(20)` so work
    // queued by the close gets a turn before the next test starts.
    void TearDown() override {
        if (PaneelVenster* v = Paneel::venster()) v->close();
        Paneel::zetOmgeving({});
        Hulp::draai(20);
    }
    // With no answer the class-list request stays open and the panel stays loading. With one, it
    // goes to the oldest unanswered request, normally this panel's class list, and the wait ends
    // once the panel leaves `laden`; the wait's result is not checked, callers assert the state
    // themselves.
    PaneelVenster* open(std::optional<Antwoord> antwoord, const QString& beeld = clip()) {
        Paneel::toon(beeld);
        PaneelVenster* v = Paneel::venster();
        if (antwoord) {
            web.antwoord(std::move(antwoord));
            Hulp::wachtTot([v] { return v->model()->stand() != Stand::laden; });
        }
        return v;
    }
    // Sends the key where a real key press lands: the focused child if there is one, else the
    // window itself.
    static void toets(QWidget* w, Qt::Key k) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, k); }
};

} // namespace

TEST_F(SendPanel, WindowTitleSizeAndPreview) {
    // Left unanswered, so the panel is measured while it still loads.
    PaneelVenster* v = open(std::nullopt, clip({800, 200}));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), "Wat doe je ermee? \u00B7 Brimvel");
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(v->width(), 600);
    EXPECT_GE(v->height(), 420);
    EXPECT_LE(v->height(), 760);
    EXPECT_EQ(v->model()->stand(), Stand::laden);
    EXPECT_EQ(v->vorm()->standTekst()->text(), "Even kijken welke klassen je hebt…");
    // 800 × 200 scaled to fit the panel's width: wider than high, centred, within 230 points.
    Voorbeeld* vb = v->vorm()->voorbeeld();
    ASSERT_TRUE(vb->isVisibleTo(v));
    const QRect plaats = vb->plaats();
    EXPECT_LE(plaats.height(), 230);
    // An 800 × 200 clip has a width-to-height ratio of 4, so the scaled preview keeps that ratio
    // within two points of rounding.
    EXPECT_NEAR(plaats.width(), 4 * plaats.height(), 2);
    EXPECT_NEAR(plaats.center().x(), vb->width() / 2, 1);

    // A clip without a picture shows no preview and nothing in its place.
    PaneelVenster* leeg = open(std::nullopt, "data:image/jpeg;base64,nee");
    EXPECT_FALSE(leeg->vorm()->voorbeeld()->isVisibleTo(leeg));
}

// `Paneel::plek` places a frame of the given size on a screen, avoiding the occupied rectangles
// and, when a current position is given, starting from it. Centred: x = (1920 − 602) / 2 = 659, y
// = (874 − 740) / 2 = 67. With the toolbar at y 790 the panel ends 8 points above it: 42 + 740 =
// 782 = 790 − 8; one too tall for that room is cut to 782 at y 0; a toolbar ending at 84 puts it
// at 92.
TEST(SendPanelPlace, CentredUnlessAWindowAboveItCoversItsColumns) {
    const QRect scherm(0, 0, 1920, 874);
    const QRect balk(438, 790, 1044, 72); // the toolbar, low and centred
    struct Geval {
        const char* wat;
        QSize raam;
        QList<QRect> bezet;
        std::optional<QPoint> nu;
        QRect plek;
    };
    // The toolbar at x 1300 lies right of the panel's columns 659…1261, so it changes nothing;
    // growing from y 227 to 700 tall would end at 927, so it moves up to 82, the least that ends
    // at 782, while 500 tall still ends at 727 and stays.
    const Geval gevallen[] = {
        {"nothing above it: centred", {602, 740}, {}, {}, {659, 67, 602, 740}},
        {"toolbar beside its columns: centred", {602, 740}, {{1300, 790, 400, 72}}, {}, {659, 67, 602, 740}},
        {"clear of the toolbar when centred: centred", {602, 677}, {balk}, {}, {659, 98, 602, 677}},
        {"toolbar below: above it, as near the centre as fits", {602, 740}, {balk}, {}, {659, 42, 602, 740}},
        {"taller than the room above the toolbar: lower", {602, 800}, {balk}, {}, {659, 0, 602, 782}},
        {"toolbar at the top: below it", {602, 740}, {{438, 12, 1044, 72}}, {}, {659, 92, 602, 740}},
        {"growing where it stands: moves up only as far as it must",
         {602, 700},
         {balk},
         {{659, 227}},
         {659, 82, 602, 700}},
        {"still fits where it stands: stays", {602, 500}, {balk}, {{659, 227}}, {659, 227, 602, 500}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        const QRect r = Paneel::plek(g.raam, scherm, g.bezet, g.nu);
        EXPECT_EQ(r, g.plek);
        // Besides the exact place, every result must overlap none of the occupied rectangles.
        for (const QRect& b : g.bezet)
            EXPECT_FALSE(r.intersects(b));
    }
}

TEST_F(SendPanel, KeepsClearOfTheToolbarAsItGrowsUntilTheTeacherMovesIt) {
    // Uses the real primary screen, with a toolbar 600 wide and 72 high placed low and centred on
    // it.
    const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect balk(scherm.center().x() - 300, scherm.bottom() - 84, 600, 72);
    // The third member reports the toolbar as a window to keep clear of, each time it is asked.
    Paneel::zetOmgeving({&web, [this](const QString& t) { meldingen << t; }, [balk] { return QList{balk}; }});
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(3), "k2"));
    ASSERT_EQ(v->model()->stand(), Stand::klaar);
    EXPECT_FALSE(v->frameGeometry().intersects(balk));
    EXPECT_TRUE(scherm.contains(v->frameGeometry()));
    // Opening the question form makes the panel taller, so its place is checked again after the
    // growth.
    QTest::mouseClick(v->vorm()->kaart(Soort::vraag), Qt::LeftButton);
    ASSERT_TRUE(v->vorm()->vraagVorm()->isVisibleTo(v));
    EXPECT_FALSE(v->frameGeometry().intersects(balk));

    // Put elsewhere by the teacher, it stays there.
    v->move(v->pos() + QPoint(0, 40));
    const QPoint neergezet = v->pos();
    v->model()->zetVraagOpen(false);
    EXPECT_EQ(v->pos(), neergezet);
}

TEST_F(SendPanel, ASecondClipReplacesTheFirstPanel) {
    // `QPointer` becomes null if the first panel is deleted, so the check below holds whether the
    // old panel is hidden or destroyed.
    QPointer<PaneelVenster> eerste = open(std::nullopt);
    eerste->show();
    PaneelVenster* tweede = open(std::nullopt, clip({100, 100}));
    EXPECT_NE(eerste.data(), tweede);
    EXPECT_TRUE(!eerste || !eerste->isVisible());
    EXPECT_EQ(Paneel::venster(), tweede);
    EXPECT_EQ(tweede->vorm()->voorbeeld()->beeld().size(), QSize(100, 100));
}

// The panel built while nobody waits is the one shown for the next clip: with
// that clip in its preview, its size and what it sends, and talking to the
// website of the moment it is shown.
TEST_F(SendPanel, APanelBuiltAheadTakesTheClipItIsShownFor) {
    const QString beeld = clip({800, 200});
    PaneelVenster* vers = open(std::nullopt, beeld);
    const QSize maat = vers->size();
    const QRect plaats = vers->vorm()->voorbeeld()->plaats();
    // Closing leaves the first panel's class-list request open; answering it settles request 0 so
    // the next answer goes to the panel built ahead.
    vers->close();
    web.antwoord(std::nullopt); // its class list, still awaited

    // Preparing asks no website by itself: after the second `bereidVoor` below, `web` still counts
    // three requests.
    Paneel::bereidVoor();
    PaneelVenster* v = open(std::nullopt, beeld);
    ASSERT_NE(v, vers);
    Voorbeeld* vb = v->vorm()->voorbeeld();
    ASSERT_TRUE(vb->isVisibleTo(v));
    EXPECT_EQ(vb->beeld().size(), QSize(800, 200));
    // The panel built ahead must end at the same size and preview place as one built for this clip
    // from scratch.
    EXPECT_EQ(v->size(), maat);
    EXPECT_EQ(vb->plaats(), plaats);
    web.antwoord(NepWebsite::ingelogd(klassen(1)));
    ASSERT_TRUE(Hulp::wachtTot([v] { return v->model()->stand() == Stand::klaar; }));
    QTest::mouseClick(v->vorm()->kaart(Soort::wisbord), Qt::LeftButton);
    // Three requests: the closed panel's class list, this panel's class list and the send, whose
    // body carries the clip it was shown for.
    ASSERT_EQ(web.vragen.size(), 3);
    ASSERT_TRUE(web.vragen.last().body);
    EXPECT_EQ(web.vragen.last().body->value("beeld").toString(), beeld);
    // A successful send closes the panel.
    web.antwoord(Antwoord{true, 200, std::nullopt});
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->isVisible(); }));

    // Built for one website, shown after another took its place: the new one is asked.
    Paneel::bereidVoor();
    NepWebsite ander;
    // An environment with only a website, so this part collects no notices.
    Paneel::zetOmgeving({&ander, {}});
    PaneelVenster* daarna = open(std::nullopt, clip({100, 100}));
    EXPECT_EQ(daarna->vorm()->voorbeeld()->beeld().size(), QSize(100, 100));
    EXPECT_EQ(web.vragen.size(), 3);
    EXPECT_EQ(ander.vragen.size(), 1);
    daarna->close();
    Paneel::zetOmgeving({});
    // The request to `ander` is answered after the panel is closed and the environment cleared, so
    // its waiting ends before `ander` goes out of scope.
    ander.antwoord(std::nullopt);
    Hulp::draai(20);
}

// Table of states: for each, the status text, the buttons in order with the default marked, and
// whether progress shows; every visible button must be enabled and Escape must hide the panel.
TEST_F(SendPanel, EveryStateShowsCancelAndEscapeClosesIt) {
    struct Geval {
        const char* wat;
        std::optional<Antwoord> antwoord; // none: the website has not answered yet
        bool geduldOp;                    // the panel stopped waiting
        Stand stand;
        QString tekst;
        QStringList knoppen;
        bool voortgang;
    };
    const Geval gevallen[] = {
        {"loading",
         std::nullopt,
         false,
         Stand::laden,
         "Even kijken welke klassen je hebt…",
         {"Annuleren", "Kopieer naar het klembord"},
         true},
        {"not logged in",
         Antwoord{true, 200, QJsonObject{{"ingelogd", false}}},
         false,
         Stand::uit,
         "Log eerst in als leerkracht, dan gaat het naar je klas.",
         {"Annuleren", "Kopieer naar het klembord", "Inloggen (default)"},
         false},
        {"no class",
         NepWebsite::ingelogd({}),
         false,
         Stand::geenKlas,
         "Je hebt nog geen klas. Maak er een op de site.",
         {"Annuleren", "Kopieer naar het klembord (default)"},
         false},
        {"no answer in time",
         std::nullopt,
         true,
         Stand::geenAntwoord,
         "De website gaf geen antwoord.",
         {"Annuleren", "Kopieer naar het klembord", "Probeer opnieuw (default)"},
         false},
        {"no reply at all",
         std::nullopt,
         false,
         Stand::geenAntwoord,
         "De website gaf geen antwoord.",
         {},
         false},
        {"ready",
         NepWebsite::ingelogd(klassen(2)),
         false,
         Stand::klaar,
         {},
         {"Kopieer naar het klembord", "Annuleren"},
         false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // A patience of 50 ms lets the "no answer in time" case reach `geenAntwoord` by waiting;
        // 60 s keeps the other cases from timing out.
        Paneel::zetOmgeving({&web,
                             [this](const QString& t) { meldingen << t; },
                             {},
                             g.geduldOp ? std::chrono::milliseconds(50) : std::chrono::milliseconds(60'000)});
        Paneel::toon(clip());
        PaneelVenster* v = Paneel::venster();
        // Answers only when the case brings an answer, or for "no reply at all", where handing
        // over no answer stands for a website that gave none; the loading case and the time-out
        // case stay unanswered.
        if (g.antwoord || (g.stand == Stand::geenAntwoord && !g.geduldOp)) web.antwoord(g.antwoord);
        ASSERT_TRUE(Hulp::wachtTot([&] { return v->model()->stand() == g.stand; }));
        PaneelVorm* f = v->vorm();
        // The ready state may have no status label, so its text is compared only when there is
        // one.
        if (f->standTekst()) EXPECT_EQ(f->standTekst()->text(), g.tekst);
        // An empty list means the buttons are not compared for that case.
        if (!g.knoppen.isEmpty()) EXPECT_EQ(teksten(f->knoppen()), g.knoppen);
        for (QPushButton* k : f->knoppen())
            EXPECT_TRUE(k->isVisibleTo(v) && k->isEnabled()) << k->text().toStdString();
        EXPECT_EQ(f->voortgang() && f->voortgang()->isVisibleTo(v), g.voortgang);
        ASSERT_TRUE(v->isVisible());
        toets(v, Qt::Key_Escape);
        EXPECT_FALSE(v->isVisible());
        // Requests left open are answered with nothing, since the fake website matches answers by
        // position and a leftover would take the next case's answer.
        while (web.open() > 0)
            web.antwoord(std::nullopt);
    }
    // Cancelling never produces a notice.
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(SendPanel, ReturnPerState) {
    {
        PaneelVenster* v = open(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}});
        ASSERT_EQ(v->model()->stand(), Stand::uit);
        // In the logged-out state Return presses the default "Inloggen" button.
        toets(v, Qt::Key_Return);
        EXPECT_EQ(web.logins, 1);
        // After the login the panel loads again.
        web.daarna();
        EXPECT_EQ(v->model()->stand(), Stand::laden);
        web.antwoord(NepWebsite::ingelogd(klassen(1)));
        ASSERT_TRUE(Hulp::wachtTot([v] { return v->model()->stand() == Stand::klaar; }));
    }
    {
        PaneelVenster* v = open(NepWebsite::ingelogd({}));
        v->show();
        ASSERT_EQ(v->model()->stand(), Stand::geenKlas);
        // With no class the default button is Copy, which copies, notifies "Gekopieerd" and
        // closes.
        toets(v, Qt::Key_Return); // copies and closes
        EXPECT_EQ(meldingen, QStringList{"Gekopieerd"});
        EXPECT_FALSE(v->isVisible());
    }
}

TEST_F(SendPanel, WordsTypedWhileTheClassesLoadGoToTheInstruction) {
    PaneelVenster* v = open(std::nullopt);
    // Keys are only sent once the window is active, so they reach its focus widget.
    ASSERT_TRUE(Hulp::wachtTot([v] { return v->isActiveWindow(); }));
    // A space must not press a button, a backspace takes back the last letter.
    QTest::keyClicks(QApplication::focusWidget(), "Wat zie jj");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), "e?");
    ASSERT_TRUE(v->isVisible());
    web.antwoord(NepWebsite::ingelogd(klassen(2)));
    ASSERT_TRUE(Hulp::wachtTot([v] { return v->model()->stand() == Stand::klaar; }));
    EXPECT_EQ(v->vorm()->aanwijzingVeld()->text(), "Wat zie je?");
    EXPECT_TRUE(v->vorm()->aanwijzingVeld()->hasFocus());
    // Words typed after loading are appended to what was typed before, and the model follows the
    // field.
    QTest::keyClicks(v->vorm()->aanwijzingVeld(), " Kijk");
    EXPECT_EQ(v->model()->aanwijzing(), "Wat zie je? Kijk");
}

TEST_F(SendPanel, AWebsiteThatDoesNotAnswerIsToldAndThePanelCanBeLeftOrTriedAgain) {
    // The log is removed first so that only this test's lines are read back.
    QFile::remove(Log::pad());
    Paneel::zetOmgeving(
        {&web, [this](const QString& t) { meldingen << t; }, {}, std::chrono::milliseconds(50)});
    Paneel::toon(clip());
    PaneelVenster* v = Paneel::venster();
    ASSERT_TRUE(Hulp::wachtTot([v] { return v->model()->stand() == Stand::geenAntwoord; }));
    QFile log(Log::pad());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString regels = QString::fromUtf8(log.readAll());
    // The 50 ms patience is logged in seconds as "0.05 s".
    EXPECT_TRUE(regels.contains("Klassen laden: " + Taal::site() + " gaf binnen 0.05 s geen antwoord"))
        << regels.toStdString();

    // Try again: a late reply to the first question no longer counts.
    toets(v, Qt::Key_Return);
    ASSERT_EQ(web.vragen.size(), 2);
    EXPECT_EQ(v->model()->stand(), Stand::laden);
    web.antwoord(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}});
    web.antwoord(NepWebsite::ingelogd(klassen(2)));
    ASSERT_TRUE(Hulp::wachtTot([v] { return v->model()->stand() == Stand::klaar; }));

    // A send the website leaves unanswered: the form comes back with the message...
    PaneelVorm* f = v->vorm();
    // The send is the third request; it is left unanswered so the 50 ms patience runs out.
    QTest::mouseClick(f->kaart(Soort::wisbord), Qt::LeftButton);
    ASSERT_TRUE(v->model()->bezig());
    ASSERT_TRUE(f->voortgang());
    EXPECT_TRUE(f->voortgang()->isVisibleTo(v));
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->model()->bezig(); }));
    EXPECT_EQ(f->statusRegel()->text(), "De website gaf geen antwoord.");
    EXPECT_TRUE(v->model()->fout());
    EXPECT_TRUE(f->kaart(Soort::wisbord)->isEnabled());
    // `voortgang()` returns null once no progress is shown.
    EXPECT_FALSE(f->voortgang());
    // ...and when the class got it after all, the teacher hears so and the panel closes.
    web.antwoord(Antwoord{true, 200, std::nullopt});
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->isVisible(); }));
    EXPECT_EQ(meldingen, QStringList{"Staat als wisbordje klaar"});
}

TEST_F(SendPanel, ReadyFormWithOneClassHasNoPicker) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(1)));
    v->show();
    PaneelVorm* f = v->vorm();
    ASSERT_EQ(v->model()->stand(), Stand::klaar);
    EXPECT_FALSE(f->klasRij()->isVisibleTo(v));
    EXPECT_EQ(f->aanwijzingVeld()->placeholderText(), "Bijvoorbeeld: wat zie je hier?");
    EXPECT_EQ(f->kaart(Soort::wisbord)->kop(), "Stuur als opgave · wisbordje");
    EXPECT_EQ(f->kaart(Soort::kijk)->uitleg(), "Alleen kijken, zolang jij deelt");
    EXPECT_EQ(f->kaart(Soort::vraag)->kop(), "Stuur als vraag");
    EXPECT_EQ(teksten(f->knoppen()), (QStringList{"Kopieer naar het klembord", "Annuleren"}));
    EXPECT_FALSE(f->statusRegel()->isVisibleTo(v));

    // Return does nothing until the question form is open.
    toets(v, Qt::Key_Return);
    EXPECT_EQ(web.vragen.size(), 1);
    EXPECT_TRUE(v->isVisible());

    // The card's whole surface is the button: a click near its corner counts.
    Keuze* vraag = f->kaart(Soort::vraag);
    // Clicks 4 points inside the bottom-right corner of the card.
    QTest::mouseClick(vraag, Qt::LeftButton, {}, QPoint(vraag->width() - 4, vraag->height() - 4));
    EXPECT_TRUE(v->model()->vraagOpen());
    EXPECT_FALSE(vraag->isVisibleTo(v));
    ASSERT_TRUE(f->vraagVorm()->isVisibleTo(v));
    QStringList segmenten;
    for (QPushButton* k : f->soortKnoppen())
        segmenten << k->text() + (k->isChecked() ? "*" : "");
    EXPECT_EQ(segmenten, (QStringList{"Antwoord typen*", "Een getal", "A B C D"}));
    // The second segment chooses the answer kind "getal".
    QTest::mouseClick(f->soortKnoppen()[1], Qt::LeftButton);
    EXPECT_EQ(v->model()->vraagSoort(), "getal");
    QTest::keyClicks(f->antwoordVeld(), "42");
    EXPECT_EQ(v->model()->antwoord(), "42");

    // With the question form open, Return sends; the body holds the kind and answer and the only
    // class, k1.
    toets(v, Qt::Key_Return); // now it sends the question
    ASSERT_EQ(web.vragen.size(), 2);
    EXPECT_EQ(web.vragen[1].body->value("vraag").toObject(),
              (QJsonObject{{"soort", "getal"}, {"antwoord", "42"}}));
    EXPECT_EQ(web.vragen[1].body->value("klasId"), "k1");
}

TEST_F(SendPanel, ReadyFormWithTwoClassesAndAFailedSend) {
    // Opens with k2 as the current class, shown as "Groep 6" by the naming in `klassen`.
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(3), "k2"));
    v->show();
    PaneelVorm* f = v->vorm();
    ASSERT_TRUE(f->klasRij()->isVisibleTo(v));
    EXPECT_EQ(f->klasKiezer()->count(), 3);
    EXPECT_EQ(f->klasKiezer()->currentText(), "Groep 6");
    // `setCurrentIndex` does not emit `activated`, so the test emits it as a user's pick would.
    f->klasKiezer()->setCurrentIndex(2); // as the teacher picking the third class
    Q_EMIT f->klasKiezer()->activated(2);
    EXPECT_EQ(v->model()->klas(), "k3");

    QTest::keyClicks(f->aanwijzingVeld(), "Wat zie je?");
    EXPECT_EQ(v->model()->aanwijzing(), "Wat zie je?");
    // Clicking the kijk card starts the send, which stays waiting until the test answers it.
    QTest::mouseClick(f->kaart(Soort::kijk), Qt::LeftButton);
    // While sending the form rests and shows that it waits; Copy and Cancel stay.
    ASSERT_TRUE(v->model()->bezig());
    for (QWidget* w : QList<QWidget*>{f->aanwijzingVeld(), f->klasKiezer(), f->kaart(Soort::wisbord),
                                      f->kaart(Soort::kijk), f->kaart(Soort::vraag)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    ASSERT_TRUE(f->voortgang());
    EXPECT_TRUE(f->voortgang()->isVisibleTo(v));
    EXPECT_EQ(teksten(f->knoppen()), (QStringList{"Kopieer naar het klembord", "Annuleren"}));
    for (QPushButton* k : f->knoppen())
        EXPECT_TRUE(k->isEnabled()) << k->text().toStdString();
    EXPECT_EQ(f->statusRegel()->text(), "Bezig met sturen…");

    // A failed send with 401: the form comes back enabled, the status shows the login text in red,
    // the typed text stays and the chosen class k3 is stored all the same.
    web.antwoord(Antwoord{false, 401, QJsonObject{{"fout", "niet ingelogd"}}});
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->model()->bezig(); }));
    EXPECT_TRUE(f->aanwijzingVeld()->isEnabled());
    ASSERT_TRUE(f->statusRegel()->isVisibleTo(v));
    EXPECT_EQ(f->statusRegel()->text(), "Log eerst in als leerkracht, dan gaat het naar je klas.");
    EXPECT_EQ(f->statusRegel()->palette().color(QPalette::WindowText), QColor(255, 59, 48));
    EXPECT_EQ(f->aanwijzingVeld()->text(), "Wat zie je?");
    EXPECT_EQ(Instellingen::lees(Instellingen::klas), "k3");
    // It says log in first, so it offers the login; what was typed survives it.
    ASSERT_EQ(teksten(f->knoppen()), (QStringList{"Kopieer naar het klembord", "Annuleren", "Inloggen"}));
    EXPECT_TRUE(f->knoppen().last()->isVisibleTo(v));
    // The login button, then the reload after login; the new class list names no open class, yet
    // the chosen k3 and the typed text remain.
    QTest::mouseClick(f->knoppen().last(), Qt::LeftButton);
    EXPECT_EQ(web.logins, 1);
    web.daarna();
    web.antwoord(NepWebsite::ingelogd(klassen(3)));
    ASSERT_TRUE(Hulp::wachtTot([v] { return v->model()->stand() == Stand::klaar; }));
    EXPECT_FALSE(f->statusRegel()->isVisibleTo(v));
    EXPECT_EQ(teksten(f->knoppen()), (QStringList{"Kopieer naar het klembord", "Annuleren"}));
    EXPECT_EQ(f->aanwijzingVeld()->text(), "Wat zie je?");
    EXPECT_EQ(v->model()->klas(), "k3");

    // A later send that succeeds closes the panel with its notice.
    QTest::mouseClick(f->kaart(Soort::wisbord), Qt::LeftButton);
    web.antwoord(Antwoord{true, 200, std::nullopt});
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->isVisible(); }));
    EXPECT_EQ(meldingen, QStringList{"Staat als wisbordje klaar"});
}

// Escape hides the panel during a send, but the send keeps running and its outcome still reaches
// the notice collector.
TEST_F(SendPanel, CancelWhileSendingClosesAndTheSendStillReportsItsOutcome) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(2)));
    v->show();
    QTest::mouseClick(v->vorm()->kaart(Soort::kijk), Qt::LeftButton);
    ASSERT_TRUE(v->model()->bezig());
    toets(v, Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    web.antwoord(Antwoord{true, 200, std::nullopt});
    ASSERT_TRUE(Hulp::wachtTot([this] { return !meldingen.isEmpty(); }));
    EXPECT_EQ(meldingen, QStringList{"Staat op hun scherm"});
}

TEST_F(SendPanel, ALongClassNameIsCutShortAndTheWheelLeavesTheClassAloneUnlessThePickerHasTheFocus) {
    QJsonArray lijst = klassen(3);
    // Eight repetitions make a name far wider than the 600-point panel.
    const QString lang = "Groep 8 " + QString("met een heel lange naam ").repeated(8);
    lijst.append(QJsonObject{{"id", "lang"}, {"naam", lang}});
    PaneelVenster* v = open(NepWebsite::ingelogd(lijst, "lang"));
    v->show();
    PaneelVorm* f = v->vorm();
    ASSERT_TRUE(Hulp::wachtTot([f] { return f->klasKiezer()->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(v->width(), 600);
    // Neither the content nor any part's right edge may pass the viewport's width, so nothing runs
    // off sideways.
    EXPECT_LE(f->inhoud()->width(), f->viewport()->width());
    QList<QWidget*> delen{f->klasKiezer(), f->kaart(Soort::wisbord), f->kaart(Soort::vraag)};
    for (QPushButton* k : f->knoppen())
        delen << k;
    for (QWidget* w : delen)
        EXPECT_LE(w->mapTo(f->viewport(), QPoint(w->width(), 0)).x(), f->viewport()->width())
            << w->metaObject()->className();
    // The picker's tooltip carries the full name.
    EXPECT_EQ(f->klasKiezer()->toolTip(), lang); // the whole name, where it does not fit

    // Scrolling the panel over the picker leaves the class alone...
    const QPoint midden = f->klasKiezer()->rect().center();
    // One wheel notch upward (120) delivered straight to the picker at its centre.
    const auto wiel = [&] {
        QWheelEvent e(midden, f->klasKiezer()->mapToGlobal(midden), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->klasKiezer(), &e);
    };
    f->aanwijzingVeld()->setFocus();
    wiel();
    // With focus in the instruction field the wheel must not change the class: it stays "lang".
    EXPECT_EQ(v->model()->klas(), "lang");
    // ...a picker the teacher chose with the keyboard or a click takes it.
    f->klasKiezer()->setFocus();
    ASSERT_TRUE(Hulp::wachtTot([f] { return f->klasKiezer()->hasFocus(); }));
    // With focus on the picker one notch up moves to the previous entry: from "lang", the fourth,
    // to k3.
    wiel();
    EXPECT_EQ(v->model()->klas(), "k3");
}

TEST_F(SendPanel, TheChosenAnswerKindStandsOutAndTextKeepsClearOfItsBorder) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(2)));
    v->show();
    PaneelVorm* f = v->vorm();
    v->model()->zetVraagOpen(true);
    ASSERT_TRUE(Hulp::wachtTot([f] { return f->vraagVorm()->isVisible(); }));
    // Average lightness over all pixels of the widget's grab.
    const auto licht = [](QWidget* w) {
        const QImage beeld = w->grab().toImage();
        double som = 0;
        for (int y = 0; y < beeld.height(); ++y)
            for (int x = 0; x < beeld.width(); ++x)
                som += QColor(beeld.pixel(x, y)).lightness();
        return som / (beeld.width() * beeld.height());
    };
    const QList<QPushButton*> segmenten = f->soortKnoppen();
    ASSERT_TRUE(segmenten[0]->isChecked());
    // The checked segment must be at least 100 lightness darker on average than each unchecked
    // one.
    EXPECT_GT(licht(segmenten[1]) - licht(segmenten[0]), 100);
    EXPECT_GT(licht(segmenten[2]) - licht(segmenten[0]), 100);

    // The first dark pixel of the text, counted from the field's left edge.
    const auto links = [](QLineEdit* veld) {
        veld->setText("WWW");
        const QImage beeld = veld->grab().toImage();
        for (int x = 0; x < beeld.width(); ++x)
            for (int y = beeld.height() / 4; y < beeld.height() * 3 / 4; ++y)
                if (QColor(beeld.pixel(x, y)).lightness() < 100) return x;
        return -1;
    };
    // Text must start at least 8 points inside each field.
    EXPECT_GE(links(f->aanwijzingVeld()), 8);
    EXPECT_GE(links(f->antwoordVeld()), 8);
}

TEST_F(SendPanel, ItComesBackWhenMinimised) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(2)));
    v->show();
    v->setWindowState(Qt::WindowMinimized);
    // A minimised panel must restore itself; its frame also offers no minimise button.
    ASSERT_TRUE(Hulp::wachtTot([v] { return !(v->windowState() & Qt::WindowMinimized); }));
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(SendPanel, EscapeCancelsTheReadyPanel) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(2)));
    v->show();
    toets(v, Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    // After Escape the window object stays available through `Paneel::venster`.
    EXPECT_EQ(Paneel::venster(), v); // kept until the next panel replaces it
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(SendPanel, TheTitleNamesTheApplicationInEveryLanguage) {
    for (const QString& code : Taal::codes()) {
        // Every language needs a "omcirkeld" text and the same "naam".
        EXPECT_FALSE(Taal::tekst(code, "omcirkeld").isEmpty()) << code.toStdString();
        EXPECT_EQ(Taal::tekst(code, "naam"), "Brimvel") << code.toStdString();
    }
    EXPECT_TRUE(Paneel::titel().endsWith(" \u00B7 Brimvel"));
}

TEST_F(SendPanel, StaysLightUnderADarkDesktopTheme) {
    const QPalette voor = QApplication::palette();
    QPalette donker = voor;
    // A dark desktop palette applied application-wide; the panel must keep its own light window
    // and fields, dark text and fixed title colour, and the original palette is put back for later
    // tests.
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button})
        donker.setColor(r, QColor(30, 30, 30));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        donker.setColor(r, QColor(230, 230, 230));
    QApplication::setPalette(donker);
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(2)));
    EXPECT_GT(v->palette().color(QPalette::Window).lightness(), 200);
    EXPECT_GT(v->vorm()->aanwijzingVeld()->palette().color(QPalette::Base).lightness(), 240);
    EXPECT_LT(v->vorm()->aanwijzingVeld()->palette().color(QPalette::Text).lightness(), 60);
    EXPECT_EQ(v->vorm()->titel()->palette().color(QPalette::WindowText), QColor(23, 44, 73));
    QApplication::setPalette(voor);
}
