#include "basis/instellingen.h"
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
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Stand = PaneelModel::Stand;
using Antwoord = Website::Antwoord;

QString clip(QSize maat = {400, 300}) {
    QImage beeld(maat, QImage::Format_RGB32);
    beeld.fill(QColor(30, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(beeld);
    return Knipmaat::dataUrl(bytes);
}

QJsonArray klassen(int n) {
    QJsonArray a;
    for (int i = 1; i <= n; ++i)
        a.append(QJsonObject{{"id", QString("k%1").arg(i)}, {"naam", QString("Groep %1").arg(i + 4)}});
    return a;
}

QStringList teksten(const QList<QPushButton*>& knoppen) {
    QStringList uit;
    for (QPushButton* k : knoppen)
        uit << k->text() + (k->isDefault() ? " (default)" : "");
    return uit;
}

struct SendPanel : ::testing::Test {
    NepWebsite web;
    QStringList meldingen;

    void SetUp() override {
        Instellingen::zet(Instellingen::taal, "nl");
        Instellingen::wis(Instellingen::klas);
        Paneel::zetOmgeving({&web, [this](const QString& t) { meldingen << t; }, {}});
    }
    void TearDown() override {
        if (PaneelVenster* v = Paneel::venster()) v->close();
        Paneel::zetOmgeving({});
        Hulp::draai(20);
    }
    PaneelVenster* open(std::optional<Antwoord> antwoord, const QString& beeld = clip()) {
        Paneel::toon(beeld);
        PaneelVenster* v = Paneel::venster();
        if (antwoord) {
            web.antwoord(std::move(antwoord));
            Hulp::wachtTot([v] { return v->model()->stand() != Stand::laden; });
        }
        return v;
    }
    static void toets(QWidget* w, Qt::Key k) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, k); }
};

} // namespace

TEST_F(SendPanel, WindowTitleSizeAndPreview) {
    PaneelVenster* v = open(std::nullopt, clip({800, 200}));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), "Wat doe je ermee? \u00B7 Brimvel");
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(v->width(), 600);
    EXPECT_GE(v->height(), 420);
    EXPECT_LE(v->height(), 760);
    EXPECT_EQ(v->model()->stand(), Stand::laden);
    EXPECT_EQ(v->vorm()->standTekst()->text(), "Even kijken welke klassen je hebt…");
    EXPECT_TRUE(v->vorm()->knoppen().isEmpty());
    // 800 × 200 scaled to fit the panel's width: wider than high, centred, within 230 points.
    Voorbeeld* vb = v->vorm()->voorbeeld();
    ASSERT_TRUE(vb->isVisibleTo(v));
    const QRect plaats = vb->plaats();
    EXPECT_LE(plaats.height(), 230);
    EXPECT_NEAR(plaats.width(), 4 * plaats.height(), 2);
    EXPECT_NEAR(plaats.center().x(), vb->width() / 2, 1);

    // A clip without a picture shows no preview and nothing in its place.
    PaneelVenster* leeg = open(std::nullopt, "data:image/jpeg;base64,nee");
    EXPECT_FALSE(leeg->vorm()->voorbeeld()->isVisibleTo(leeg));
}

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
        for (const QRect& b : g.bezet)
            EXPECT_FALSE(r.intersects(b));
    }
}

TEST_F(SendPanel, KeepsClearOfTheToolbarAsItGrowsUntilTheTeacherMovesIt) {
    const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect balk(scherm.center().x() - 300, scherm.bottom() - 84, 600, 72);
    Paneel::zetOmgeving({&web, [this](const QString& t) { meldingen << t; }, [balk] { return QList{balk}; }});
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(3), "k2"));
    ASSERT_EQ(v->model()->stand(), Stand::klaar);
    EXPECT_FALSE(v->frameGeometry().intersects(balk));
    EXPECT_TRUE(scherm.contains(v->frameGeometry()));
    QTest::mouseClick(v->vorm()->kaart("vraag"), Qt::LeftButton);
    ASSERT_TRUE(v->vorm()->vraagVorm()->isVisibleTo(v));
    EXPECT_FALSE(v->frameGeometry().intersects(balk));

    // Put elsewhere by the teacher, it stays there.
    v->move(v->pos() + QPoint(0, 40));
    const QPoint neergezet = v->pos();
    v->model()->zetVraagOpen(false);
    EXPECT_EQ(v->pos(), neergezet);
}

TEST_F(SendPanel, ASecondClipReplacesTheFirstPanel) {
    QPointer<PaneelVenster> eerste = open(std::nullopt);
    eerste->show();
    PaneelVenster* tweede = open(std::nullopt, clip({100, 100}));
    EXPECT_NE(eerste.data(), tweede);
    EXPECT_TRUE(!eerste || !eerste->isVisible());
    EXPECT_EQ(Paneel::venster(), tweede);
    EXPECT_EQ(tweede->vorm()->voorbeeld()->beeld().size(), QSize(100, 100));
}

TEST_F(SendPanel, ButtonsAndKeysPerState) {
    {
        PaneelVenster* v = open(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}});
        ASSERT_EQ(v->model()->stand(), Stand::uit);
        EXPECT_EQ(v->vorm()->standTekst()->text(), "Log eerst in als leerkracht, dan gaat het naar je klas.");
        EXPECT_EQ(teksten(v->vorm()->knoppen()),
                  (QStringList{"Annuleren", "Kopieer naar het klembord", "Inloggen (default)"}));
        toets(v, Qt::Key_Escape); // Escape belongs to the ready state only
        EXPECT_TRUE(v->isVisible() || !v->isHidden());
        EXPECT_EQ(web.logins, 0);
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
        EXPECT_EQ(teksten(v->vorm()->knoppen()),
                  (QStringList{"Annuleren", "Kopieer naar het klembord (default)"}));
        toets(v, Qt::Key_Return); // copies and closes
        EXPECT_EQ(meldingen, QStringList{"Gekopieerd"});
        EXPECT_FALSE(v->isVisible());
    }
}

TEST_F(SendPanel, ReadyFormWithOneClassHasNoPicker) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(1)));
    v->show();
    PaneelVorm* f = v->vorm();
    ASSERT_EQ(v->model()->stand(), Stand::klaar);
    EXPECT_FALSE(f->klasRij()->isVisibleTo(v));
    EXPECT_EQ(f->aanwijzingVeld()->placeholderText(), "Bijvoorbeeld: wat zie je hier?");
    EXPECT_EQ(f->kaart("wisbord")->kop(), "Stuur als opgave · wisbordje");
    EXPECT_EQ(f->kaart("kijk")->uitleg(), "Alleen kijken, zolang jij deelt");
    EXPECT_EQ(f->kaart("vraag")->kop(), "Stuur als vraag");
    EXPECT_EQ(teksten(f->knoppen()), (QStringList{"Kopieer naar het klembord", "Annuleren"}));
    EXPECT_FALSE(f->statusRegel()->isVisibleTo(v));

    // Return does nothing until the question form is open.
    toets(v, Qt::Key_Return);
    EXPECT_EQ(web.vragen.size(), 1);
    EXPECT_TRUE(v->isVisible());

    // The card's whole surface is the button: a click near its corner counts.
    Keuze* vraag = f->kaart("vraag");
    QTest::mouseClick(vraag, Qt::LeftButton, {}, QPoint(vraag->width() - 4, vraag->height() - 4));
    EXPECT_TRUE(v->model()->vraagOpen());
    EXPECT_FALSE(vraag->isVisibleTo(v));
    ASSERT_TRUE(f->vraagVorm()->isVisibleTo(v));
    QStringList segmenten;
    for (QPushButton* k : f->soortKnoppen())
        segmenten << k->text() + (k->isChecked() ? "*" : "");
    EXPECT_EQ(segmenten, (QStringList{"Antwoord typen*", "Een getal", "A B C D"}));
    QTest::mouseClick(f->soortKnoppen()[1], Qt::LeftButton);
    EXPECT_EQ(v->model()->vraagSoort(), "getal");
    QTest::keyClicks(f->antwoordVeld(), "42");
    EXPECT_EQ(v->model()->antwoord(), "42");

    toets(v, Qt::Key_Return); // now it sends the question
    ASSERT_EQ(web.vragen.size(), 2);
    EXPECT_EQ(web.vragen[1].body->value("vraag").toObject(),
              (QJsonObject{{"soort", "getal"}, {"antwoord", "42"}}));
    EXPECT_EQ(web.vragen[1].body->value("klasId"), "k1");
}

TEST_F(SendPanel, ReadyFormWithTwoClassesAndAFailedSend) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(3), "k2"));
    v->show();
    PaneelVorm* f = v->vorm();
    ASSERT_TRUE(f->klasRij()->isVisibleTo(v));
    EXPECT_EQ(f->klasKiezer()->count(), 3);
    EXPECT_EQ(f->klasKiezer()->currentText(), "Groep 6");
    f->klasKiezer()->setCurrentIndex(2); // as the teacher picking the third class
    Q_EMIT f->klasKiezer()->activated(2);
    EXPECT_EQ(v->model()->klas(), "k3");

    QTest::keyClicks(f->aanwijzingVeld(), "Wat zie je?");
    EXPECT_EQ(v->model()->aanwijzing(), "Wat zie je?");
    QTest::mouseClick(f->kaart("kijk"), Qt::LeftButton);
    // While sending nothing reacts, Cancel and Copy included.
    ASSERT_TRUE(v->model()->bezig());
    EXPECT_FALSE(f->inhoud()->isEnabled());
    for (QPushButton* k : f->knoppen())
        EXPECT_FALSE(k->isEnabled()) << k->text().toStdString();
    toets(v, Qt::Key_Escape);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(f->statusRegel()->text(), "Bezig met sturen…");

    web.antwoord(Antwoord{false, 401, QJsonObject{{"fout", "niet ingelogd"}}});
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->model()->bezig(); }));
    EXPECT_TRUE(f->inhoud()->isEnabled());
    ASSERT_TRUE(f->statusRegel()->isVisibleTo(v));
    EXPECT_EQ(f->statusRegel()->text(), "Log eerst in als leerkracht, dan gaat het naar je klas.");
    EXPECT_EQ(f->statusRegel()->palette().color(QPalette::WindowText), QColor(255, 59, 48));
    EXPECT_EQ(f->aanwijzingVeld()->text(), "Wat zie je?");
    EXPECT_EQ(Instellingen::lees(Instellingen::klas), "k3");

    // A later send that succeeds closes the panel with its notice.
    QTest::mouseClick(f->kaart("wisbord"), Qt::LeftButton);
    web.antwoord(Antwoord{true, 200, std::nullopt});
    ASSERT_TRUE(Hulp::wachtTot([v] { return !v->isVisible(); }));
    EXPECT_EQ(meldingen, QStringList{"Staat als wisbordje klaar"});
}

TEST_F(SendPanel, EscapeCancelsTheReadyPanel) {
    PaneelVenster* v = open(NepWebsite::ingelogd(klassen(2)));
    v->show();
    toets(v, Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(Paneel::venster(), v); // kept until the next panel replaces it
    EXPECT_TRUE(meldingen.isEmpty());
}

TEST_F(SendPanel, TheTitleNamesTheApplicationInEveryLanguage) {
    for (const QString& code : Taal::codes()) {
        EXPECT_FALSE(Taal::tekst(code, "omcirkeld").isEmpty()) << code.toStdString();
        EXPECT_EQ(Taal::tekst(code, "naam"), "Brimvel") << code.toStdString();
    }
    EXPECT_TRUE(Paneel::titel().endsWith(" \u00B7 Brimvel"));
}

TEST_F(SendPanel, StaysLightUnderADarkDesktopTheme) {
    const QPalette voor = QApplication::palette();
    QPalette donker = voor;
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
