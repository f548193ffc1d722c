/*
 * Tests PaneelModel, the logic behind the send panel, against a NepWebsite that records each
 * request in vragen and answers the pending one only when the test calls antwoord. The pure
 * functions lees and body are checked with tables of cases. The stateful paths go through
 * Opstelling, which builds a model, collects its notices in meldingen and counts calls to its
 * close callback. A load or send stays pending until the test answers it, and the model settles
 * asynchronously, so tests wait with Hulp::wachtTot instead of checking at once.
 */
#include "basis/instellingen.h"
#include "basis/taal.h"
#include "clip/knipmaat.h"
#include "clip/paneelmodel.h"
#include "nep.h"
#include "support/hulp.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

using Stand = PaneelModel::Stand;
using Antwoord = Website::Antwoord;
using Soort = PaneelModel::Soort;

// Encodes a solid picture as JPEG in memory and wraps the bytes with Knipmaat::dataUrl, so each
// model gets a clip that really decodes; the copy test passes its own size and colour to check
// them after the round trip.
QString clip(QSize maat = {40, 30}, QColor kleur = Qt::darkGreen) {
    QImage beeld(maat, QImage::Format_RGB32);
    beeld.fill(kleur);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(beeld);
    return Knipmaat::dataUrl(bytes);
}

// Builds the class list in the shape the load reply carries: objects whose id and naam are both
// strings.
QJsonArray klassen(std::initializer_list<std::pair<const char*, const char*>> lijst) {
    QJsonArray a;
    for (const auto& [id, naam] : lijst)
        a.append(QJsonObject{{"id", id}, {"naam", naam}});
    return a;
}

// Members are built in declaration order, so web, meldingen and gesloten exist before model's
// constructor takes the website and the notice callback, and sluit only counts calls.
struct Opstelling {
    NepWebsite web;
    QStringList meldingen;
    int gesloten = 0;
    PaneelModel model;
    std::function<void()> sluit = [this] { ++gesloten; };

    explicit Opstelling(QString beeld = clip())
        : model(std::move(beeld), web, [this](const QString& t) { meldingen << t; }) {
        // Dutch is set so notices and statuses compare with the Dutch texts below, and the stored
        // class is wiped so a choice saved by an earlier send cannot steer which class a later
        // load picks.
        Instellingen::zet(Instellingen::taal, "nl");
        Instellingen::wis(Instellingen::klas);
    }
    // Starts a load, answers it with a, and waits until the model has left laden, so callers see
    // the settled state.
    void laad(std::optional<Antwoord> a) {
        model.laad();
        web.antwoord(std::move(a));
        ASSERT_TRUE(Hulp::wachtTot([&] { return model.stand() != Stand::laden; }));
    }
};

} // namespace

// Each row feeds lees a reply and a stored class and expects a state, a class list and a chosen
// class. No reply gives geenAntwoord; a reply without ingelogd set to the JSON boolean true gives
// uit, even the text "true"; logged in without a usable class gives geenKlas. An entry counts only
// as an object with string id and string naam.
TEST(PaneelModel, ReadingTheLoadReply) {
    struct Geval {
        const char* wat;
        std::optional<Antwoord> antwoord;
        std::optional<QString> bewaard;
        Stand stand;
        QList<PaneelModel::Klas> klassen;
        QString klas;
    };
    const QJsonArray twee = klassen({{"k1", "Groep 7"}, {"k2", "Groep 8"}});
    const QList<PaneelModel::Klas> k12{{"k1", "Groep 7"}, {"k2", "Groep 8"}};
    // Choice order, traced: with k1 and k2 listed, stored "k9" is not listed so k1 is taken; an
    // open class from the website wins even over stored "k1", and is taken even when, like "k9",
    // it is not listed. The status 500 row shows ok and status are not consulted, only the data.
    const Geval gevallen[] = {
        {"no reply: the website did not answer", std::nullopt, {}, Stand::geenAntwoord, {}, {}},
        {"no JSON object", Antwoord{true, 200, std::nullopt}, {}, Stand::uit, {}, {}},
        {"ingelogd missing", Antwoord{true, 200, QJsonObject{{"klassen", twee}}}, {}, Stand::uit, {}, {}},
        {"ingelogd false", Antwoord{true, 200, QJsonObject{{"ingelogd", false}}}, {}, Stand::uit, {}, {}},
        {"ingelogd the text true",
         Antwoord{true, 200, QJsonObject{{"ingelogd", "true"}}},
         {},
         Stand::uit,
         {},
         {}},
        {"no classes", NepWebsite::ingelogd({}), {}, Stand::geenKlas, {}, {}},
        {"classes not an array",
         Antwoord{true, 200, QJsonObject{{"ingelogd", true}, {"klassen", "k1"}}},
         {},
         Stand::geenKlas,
         {},
         {}},
        {"only a class with a number id",
         NepWebsite::ingelogd(QJsonArray{QJsonObject{{"id", 7}, {"naam", "Groep 7"}}}),
         {},
         Stand::geenKlas,
         {},
         {}},
        {"unusable entries skipped",
         NepWebsite::ingelogd(QJsonArray{QJsonObject{{"id", 7}, {"naam", "x"}}, 3, QJsonObject{{"id", "k1"}},
                                         QJsonObject{{"id", "k2"}, {"naam", "Groep 8"}}}),
         {},
         Stand::klaar,
         {{"k2", "Groep 8"}},
         "k2"},
        {"first class by default", NepWebsite::ingelogd(twee), {}, Stand::klaar, k12, "k1"},
        {"stored class", NepWebsite::ingelogd(twee), "k2", Stand::klaar, k12, "k2"},
        {"stored class that is gone", NepWebsite::ingelogd(twee), "k9", Stand::klaar, k12, "k1"},
        {"open class wins over stored", NepWebsite::ingelogd(twee, "k2"), "k1", Stand::klaar, k12, "k2"},
        {"open class not among the classes", NepWebsite::ingelogd(twee, "k9"), "k1", Stand::klaar, k12, "k9"},
        {"status 500 is not looked at",
         Antwoord{false, 500, NepWebsite::ingelogd(twee).data},
         {},
         Stand::klaar,
         k12,
         "k1"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        const PaneelModel::Lading l = PaneelModel::lees(g.antwoord, g.bewaard);
        EXPECT_EQ(l.stand, g.stand);
        EXPECT_EQ(l.klassen, g.klassen);
        EXPECT_EQ(l.klas, g.klas);
    }
}

// The body always holds klasId, beeld, aanwijzing and kijken; kijken is true only for kijk, and
// the vraag object appears only for vraag, so the question kind and answer passed with wisbord or
// kijk are dropped. The hint goes out untrimmed and an empty answer is still sent.
TEST(PaneelModel, RequestBodies) {
    const QString beeld = "data:image/jpeg;base64,AAAA";
    EXPECT_EQ(PaneelModel::body(Soort::wisbord, "k1", beeld, "", "tekst", "x"),
              (QJsonObject{{"klasId", "k1"}, {"beeld", beeld}, {"aanwijzing", ""}, {"kijken", false}}));
    EXPECT_EQ(
        PaneelModel::body(Soort::kijk, "k2", beeld, "Kijk goed", "getal", "4"),
        (QJsonObject{{"klasId", "k2"}, {"beeld", beeld}, {"aanwijzing", "Kijk goed"}, {"kijken", true}}));
    EXPECT_EQ(PaneelModel::body(Soort::vraag, "k1", beeld, " Hoeveel? ", "getal", ""),
              (QJsonObject{{"klasId", "k1"},
                           {"beeld", beeld},
                           {"aanwijzing", " Hoeveel? "},
                           {"kijken", false},
                           {"vraag", QJsonObject{{"soort", "getal"}, {"antwoord", ""}}}}));
}

// The model is already in laden before any request; laad sends one bodiless GET to the extension
// path and stays in laden until that request is answered.
TEST(PaneelModel, LoadingGoesThroughLadenAndSettlesOnTheReply) {
    Opstelling o;
    EXPECT_EQ(o.model.stand(), Stand::laden);
    o.model.laad();
    ASSERT_EQ(o.web.vragen.size(), 1);
    EXPECT_EQ(o.web.vragen[0].method, "GET");
    EXPECT_EQ(o.web.vragen[0].pad, "/api/leerkracht/extensie");
    EXPECT_FALSE(o.web.vragen[0].body);
    EXPECT_EQ(o.model.stand(), Stand::laden);
    o.web.antwoord(NepWebsite::ingelogd(klassen({{"k1", "Groep 7"}})));
    ASSERT_TRUE(Hulp::wachtTot([&] { return o.model.stand() == Stand::klaar; }));
    EXPECT_EQ(o.model.klas(), "k1");
}

// Success is any reply marked ok, with status 200 or 204 and with or without data: the kind's own
// notice is shown once and the close callback runs once. A 401 gets the login hint; any other
// failure or no reply gets the retry text.
TEST(PaneelModel, SendingStoresTheClassAndReportsTheOutcome) {
    struct Geval {
        Soort soort;
        std::optional<Antwoord> antwoord;
        QString melding; // on success
        QString status;  // on failure
    };
    const Geval gevallen[] = {
        {Soort::wisbord, Antwoord{true, 200, QJsonObject{{"ok", true}}}, "Staat als wisbordje klaar", {}},
        {Soort::kijk, Antwoord{true, 204, std::nullopt}, "Staat op hun scherm", {}},
        {Soort::vraag, Antwoord{true, 200, std::nullopt}, "Staat als vraag klaar", {}},
        {Soort::vraag,
         Antwoord{false, 401, QJsonObject{{"fout", "niet ingelogd"}}},
         {},
         "Log eerst in als leerkracht, dan gaat het naar je klas."},
        {Soort::kijk, Antwoord{false, 500, std::nullopt}, {}, "Dat lukte niet. Probeer het nog eens."},
        {Soort::wisbord, std::nullopt, {}, "Dat lukte niet. Probeer het nog eens."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(PaneelModel::naam(g.soort).toStdString() + " " +
                     (g.antwoord ? std::to_string(g.antwoord->status) : "none"));
        Opstelling o;
        o.laad(NepWebsite::ingelogd(klassen({{"k1", "Groep 7"}, {"k2", "Groep 8"}})));
        o.model.zetKlas("k2");
        o.model.zetAanwijzing("Wat zie je?");
        o.model.zetVraagSoort("abcd");
        o.model.zetAntwoord("B");

        o.model.stuur(g.soort, o.sluit);
        EXPECT_TRUE(o.model.bezig());
        EXPECT_FALSE(o.model.fout());
        EXPECT_EQ(o.model.status(), "Bezig met sturen…");
        // The chosen class is saved when the send starts, so it is kept even if the send then
        // fails.
        EXPECT_EQ(Instellingen::lees(Instellingen::klas), "k2"); // before the reply
        // Request 0 is the load from laad, request 1 the send.
        ASSERT_EQ(o.web.vragen.size(), 2);
        EXPECT_EQ(o.web.vragen[1].method, "POST");
        EXPECT_EQ(*o.web.vragen[1].body,
                  PaneelModel::body(g.soort, "k2", o.model.beeld(), "Wat zie je?", "abcd", "B"));

        o.web.antwoord(g.antwoord);
        ASSERT_TRUE(Hulp::wachtTot([&] { return !o.model.bezig(); }));
        if (!g.melding.isEmpty()) {
            EXPECT_EQ(o.meldingen, QStringList{g.melding});
            EXPECT_EQ(o.gesloten, 1);
            EXPECT_FALSE(o.model.fout());
        } else {
            EXPECT_TRUE(o.meldingen.isEmpty());
            EXPECT_EQ(o.gesloten, 0);
            EXPECT_TRUE(o.model.fout());
            EXPECT_EQ(o.model.status(), g.status);
            // Everything typed stays for another try.
            EXPECT_EQ(o.model.aanwijzing(), "Wat zie je?");
            EXPECT_EQ(o.model.antwoord(), "B");
            EXPECT_EQ(o.model.stand(), Stand::klaar);
        }
    }
}

// The model is destroyed while its send is pending; the notice for kijk still arrives when the
// reply comes, but the close callback is not called.
TEST(PaneelModel, ASendStillShowsItsNoticeWhenThePanelIsGone) {
    NepWebsite web;
    QStringList meldingen;
    auto model = std::make_unique<PaneelModel>(clip(), web, [&](const QString& t) { meldingen << t; });
    int gesloten = 0;
    model->stuur(Soort::kijk, [&] { ++gesloten; });
    model.reset();
    web.antwoord(Antwoord{true, 200, std::nullopt});
    ASSERT_TRUE(Hulp::wachtTot([&] { return !meldingen.isEmpty(); }));
    EXPECT_EQ(meldingen, QStringList{Taal::t("staatOpScherm")});
    EXPECT_EQ(gesloten, 0);
}

// Closing after opening leaves the question form open: zetVraagOpen(false) does not close it.
TEST(PaneelModel, QuestionFormOnlyOpens) {
    Opstelling o;
    o.model.zetVraagOpen(true);
    o.model.zetVraagOpen(false);
    EXPECT_TRUE(o.model.vraagOpen());
}

// Red 200 must read above 180 after the JPEG round trip, allowing for lossy encoding.
TEST(PaneelModel, CopyPutsThePictureOnTheClipboard) {
    {
        Opstelling o(clip({40, 30}, QColor(200, 30, 30))); // works without a login
        o.laad(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}});
        ASSERT_EQ(o.model.stand(), Stand::uit);
        QGuiApplication::clipboard()->clear();
        EXPECT_TRUE(o.model.kopieer(o.sluit));
        const QImage uit = QGuiApplication::clipboard()->image();
        ASSERT_EQ(uit.size(), QSize(40, 30));
        EXPECT_GT(qRed(uit.pixel(20, 15)), 180);
        EXPECT_EQ(o.meldingen, QStringList{"Gekopieerd"});
        EXPECT_EQ(o.gesloten, 1);
        EXPECT_EQ(o.web.vragen.size(), 1); // the copy never talks to the website
    }
    // Each of these must make kopieer return false, with no notice and no close.
    for (const char* slecht : {"geen komma", "data:image/jpeg;base64,***", "data:image/jpeg;base64,AAAA"}) {
        SCOPED_TRACE(slecht);
        Opstelling o(slecht);
        EXPECT_FALSE(o.model.kopieer(o.sluit));
        EXPECT_TRUE(o.meldingen.isEmpty());
        EXPECT_EQ(o.gesloten, 0);
    }
}

// login asks the website once and leaves the state at uit; only the website's daarna callback
// starts a new load, which passes through laden and settles on its reply.
TEST(PaneelModel, LoginLoadsTheClassesAgainAfterwards) {
    Opstelling o;
    o.laad(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}});
    o.model.login();
    ASSERT_EQ(o.web.logins, 1);
    EXPECT_EQ(o.model.stand(), Stand::uit);
    o.web.daarna();
    EXPECT_EQ(o.model.stand(), Stand::laden);
    o.web.antwoord(NepWebsite::ingelogd(klassen({{"k3", "Groep 5"}})));
    ASSERT_TRUE(Hulp::wachtTot([&] { return o.model.stand() == Stand::klaar; }));
    EXPECT_EQ(o.model.klas(), "k3");
}

// Here the website never calls daarna, so the model keeps asking with GET loads at the 10 ms
// interval given to zetSpeurTijd.
TEST(PaneelModel, ALoginInALoginWindowThatWasAlreadyOpenAlsoLoadsTheClasses) {
    Opstelling o;
    o.model.zetSpeurTijd(std::chrono::milliseconds(10));
    o.laad(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}});
    // The website only brings its open login window forward and never calls back.
    o.model.login();
    ASSERT_EQ(o.web.logins, 1);
    // Waits until exactly one request is pending, checks it is a GET, and answers it.
    const auto beantwoord = [&](std::optional<Antwoord> a) {
        ASSERT_TRUE(Hulp::wachtTot([&] { return o.web.open() == 1; }));
        EXPECT_EQ(o.web.vragen.last().method, "GET");
        o.web.antwoord(std::move(a));
    };
    // A not-logged-in reply makes the model ask again; a logged-in one ends the asking and starts
    // one full load, answered by the third reply.
    beantwoord(Antwoord{true, 200, QJsonObject{{"ingelogd", false}}}); // not yet
    beantwoord(NepWebsite::ingelogd(klassen({{"k3", "Groep 5"}})));    // logged in meanwhile
    beantwoord(NepWebsite::ingelogd(klassen({{"k3", "Groep 5"}})));    // the panel loads again
    ASSERT_TRUE(Hulp::wachtTot([&] { return o.model.stand() == Stand::klaar; }));
    EXPECT_EQ(o.model.klas(), "k3");
}
