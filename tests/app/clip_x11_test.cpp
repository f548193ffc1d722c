// A teacher on the real X server: draws, clips with the hot keys and the mouse,
// and sends the clip from the panel to the stand-in website.
#include "app/gereedschap.h"
#include "app/sitewebsite.h"
#include "basis/instellingen.h"
#include "basis/taal.h"
#include "clip/keuze.h"
#include "clip/knipmaat.h"
#include "clip/knipper.h"
#include "clip/paneel.h"
#include "clip/paneelvorm.h"
#include "clip/voorbeeld.h"
#include "controls/balk.h"
#include "controls/melding.h"
#include "drawing/laag.h"
#include "platform/schermgreep_x11.h"
#include "site/loginvenster.h"
#include "support/browserhaak.h"
#include "support/webhulp.h"
#include "support/x11.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>

namespace {

using Stand = PaneelModel::Stand;

// A window of another program showing a known picture: four flat quadrants.
class Patroon : public QWidget {
public:
    static inline const QColor kleuren[4] = {QColor(230, 40, 40), QColor(40, 190, 60), QColor(40, 80, 230),
                                             QColor(240, 220, 40)};

    explicit Patroon(QRect plek) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setWindowTitle("patroon");
        setGeometry(plek);
    }
    // The colour the window shows at a global point (Qt coordinates).
    QColor kleurOp(QPoint globaal) const {
        const QPoint p = mapFromGlobal(globaal);
        return kleuren[(p.x() < width() / 2 ? 0 : 1) + (p.y() < height() / 2 ? 0 : 2)];
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width() / 2, h = height() / 2;
        p.fillRect(0, 0, w, h, kleuren[0]);
        p.fillRect(w, 0, width() - w, h, kleuren[1]);
        p.fillRect(0, h, w, height() - h, kleuren[2]);
        p.fillRect(w, h, width() - w, height() - h, kleuren[3]);
    }
};

bool lijkt(QRgb a, QColor b, int marge) {
    return std::abs(qRed(a) - b.red()) <= marge && std::abs(qGreen(a) - b.green()) <= marge &&
           std::abs(qBlue(a) - b.blue()) <= marge;
}

// A page of the stand-in website as text.
QByteArray haal(const QString& url) {
    QNetworkAccessManager net;
    QNetworkReply* antwoord = net.get(QNetworkRequest(QUrl(url)));
    Hulp::wachtTot([&] { return antwoord->isFinished(); }, 10000);
    const QByteArray body = antwoord->readAll();
    delete antwoord;
    return body;
}

// Runs a program with the event loop turning (the X server may wait for us) and returns its output.
QByteArray uitvoer(const QString& programma, const QStringList& argumenten) {
    QProcess p;
    p.start(programma, argumenten);
    if (!p.waitForStarted(10000)) return {};
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 20000);
    return p.readAllStandardOutput();
}

// The top-level windows the X server moved in the stack (or in place) from
// now on, seen through a connection of its own.
class Verschoven {
public:
    Verschoven() : c_(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t masker = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, wortel, XCB_CW_EVENT_MASK, &masker);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~Verschoven() { xcb_disconnect(c_); }
    QList<quint32> vensters() {
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        QList<quint32> uit;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY)
                uit.append(reinterpret_cast<xcb_configure_notify_event_t*>(e)->window);
            free(e);
        }
        return uit;
    }

private:
    xcb_connection_t* c_;
};

struct Clip : webhulp::SiteTest {
    std::unique_ptr<SessieWebsite<Websessie>> web;
    SchermGreepX11 greep;
    std::unique_ptr<Gereedschap> app;
    std::unique_ptr<Knipper> knipper;
    QList<Patroon*> patronen;
    QStringList getoond; // every notice

    void SetUp() override {
        webhulp::SiteTest::SetUp();
        Instellingen::wis(Instellingen::klas);
        Instellingen::wis(Instellingen::balkX);
        Instellingen::wis(Instellingen::balkY);
        X11::xdotool({"mousemove", "100", "100"});
    }
    void TearDown() override {
        if (PaneelVenster* v = Paneel::venster()) v->close();
        Paneel::zetOmgeving({});
        knipper.reset();
        app.reset();
        qDeleteAll(patronen);
        Hulp::draai(100);
        web.reset();
        webhulp::SiteTest::TearDown();
    }

    // Brimvel with its overlays, toolbar and hot keys, clips going to the panel and the
    // panel to this test's website session.
    void start() {
        web = std::make_unique<SessieWebsite<Websessie>>(*site);
        Diensten diensten;
        diensten.knip = [this](const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) {
            knipper->knip(vorm, lasso, scherm);
        };
        app = std::make_unique<Gereedschap>(Schermen::lijst, QStringList{"brimvel", "--stil"}, diensten);
        knipper = std::make_unique<Knipper>(*app, greep);
        Paneel::zetOmgeving({web.get(),
                             [this](const QString& t) {
                                 getoond << t;
                                 app->meld(t);
                             },
                             [this] { return app->bovenPaneel(); }});
        app->start();
        app->zetVerborgen(false); // without the start-up notice in the way
        ASSERT_TRUE(X11::zichtbaar(app->balk()));
        for (Laag* l : app->lagen())
            ASSERT_TRUE(X11::zichtbaar(l));
    }
    Patroon* patroon(QRect plek) {
        auto* p = new Patroon(plek);
        patronen << p;
        p->show();
        EXPECT_TRUE(X11::zichtbaar(p));
        // Beneath the overlays, which float over every other window.
        for (Laag* l : app->lagen())
            l->raise();
        app->balk()->raise();
        return p;
    }
    bool kies(const char* toets, Stuk stuk) {
        X11::toets(toets);
        return Hulp::wachtTot([&] { return app->gekozen() == stuk; });
    }
    // Drags a box with the clip tool and waits for the panel.
    PaneelVenster* knipDoos(QPoint van, QPoint tot) {
        EXPECT_TRUE(kies("ctrl+alt+k", Stuk::knip));
        Hulp::draai(100);
        return knipLangs({van, QPoint((van.x() + tot.x()) / 2, (van.y() + tot.y()) / 2), tot});
    }
    PaneelVenster* knipLangs(const QList<QPoint>& punten) {
        PaneelVenster* oud = Paneel::venster();
        X11::sleep(punten);
        const bool open = Hulp::wachtTot(
            [&] { return Paneel::venster() && Paneel::venster() != oud && Paneel::venster()->isVisible(); },
            10000);
        EXPECT_TRUE(open) << "no panel opened";
        if (!open) return nullptr;
        PaneelVenster* v = Paneel::venster();
        EXPECT_TRUE(X11::zichtbaar(v));
        return v;
    }
    static bool wachtOp(PaneelVenster* v, Stand stand) {
        return Hulp::wachtTot([&] { return v->model()->stand() == stand; }, 30000);
    }
    // Logs this test's session in as Juf Anna through the login window and the phone code.
    void logIn() {
        site->inloggen();
        LoginVenster* venster = site->loginVenster();
        ASSERT_TRUE(venster);
        ASSERT_TRUE(proefsite.keurGoed(code(venster)));
        ASSERT_TRUE(Hulp::wachtTot([&] { return !site->loginVenster(); }, 30000));
    }
    QString code(LoginVenster* venster) {
        QString c;
        Hulp::wachtTot(
            [&] {
                c = webhulp::js(venster->web()->page(), "document.getElementById('code')?.textContent ?? ''")
                        .toString();
                return !c.isEmpty();
            },
            30000);
        return c;
    }
    // The items a class received, read from the stand-in website's own record.
    QJsonArray klasItems(const QString& klas) const;
    static void typ(const QString& tekst) { X11::xdotool({"type", "--delay", "20", tekst}); }
    static void klikOp(QWidget* w) { X11::klik(X11::midden(w)); }
};

QJsonArray Clip::klasItems(const QString& klas) const {
    // ProefsiteProces::json reads objects; the class record is an array.
    return QJsonDocument::fromJson(haal(proefsite.origin() + "/proef/klas/" + klas + ".json")).array();
}

// The compositor drawing this display: the xcompmgr whose DISPLAY is ours; 0 when none.
pid_t compositor() {
    const QByteArray scherm = qgetenv("DISPLAY");
    for (const QString& naam : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool getal = false;
        const pid_t pid = pid_t(naam.toInt(&getal));
        if (!getal) continue;
        QFile comm("/proc/" + naam + "/comm"), omgeving("/proc/" + naam + "/environ");
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "xcompmgr") continue;
        if (omgeving.open(QIODevice::ReadOnly) &&
            omgeving.readAll().split('\0').contains("DISPLAY=" + scherm))
            return pid;
    }
    return 0;
}

// Holds the compositor: the screen keeps showing its last frame until `verder`
// (or the end of the scope), as a compositor that repaints late would.
struct TrageCompositor {
    pid_t pid;
    explicit TrageCompositor(pid_t p) : pid(p) { ::kill(pid, SIGSTOP); }
    void verder() {
        if (pid) ::kill(pid, SIGCONT);
        pid = 0;
    }
    ~TrageCompositor() { verder(); }
};

// The last picture on a class page of the stand-in website.
QImage laatsteOpKlas(const QByteArray& pagina) {
    QString laatste;
    for (const auto& m :
         QRegularExpression("src=\"(data:image/jpeg;base64,[^\"]*)\"").globalMatch(QString::fromUtf8(pagina)))
        laatste = m.captured(1);
    const auto jpeg = Knipmaat::jpegVan(laatste);
    return jpeg ? QImage::fromData(*jpeg, "JPEG") : QImage();
}

// The clip's picture: the panel's preview holds the decoded clip text.
QImage clipVan(PaneelVenster* v) {
    return QImage::fromData(*Knipmaat::jpegVan(v->model()->beeld()), "JPEG");
}

} // namespace

// Restacking a full-screen overlay, even one on top already, has the compositor
// draw the whole screen again while the teacher waits: from mouse-up to the
// panel the overlays keep their place.
TEST_F(Clip, TheOverlaysStayInPlaceFromMouseUpToThePanel) {
    start();
    ASSERT_TRUE(kies("ctrl+alt+k", Stuk::knip));
    Hulp::draai(100);
    Verschoven verschoven;
    // Up to the moment the panel is shown: the toolbar is put back over it
    // afterwards, which is another matter.
    QList<quint32> totPaneel;
    bool getoond = false;
    QObject::connect(knipper.get(), &Knipper::klaar, [&](const QString& beeld) {
        getoond = !beeld.isEmpty();
        totPaneel = verschoven.vensters();
    });
    ASSERT_TRUE(knipLangs({{300, 200}, {500, 300}, {700, 400}}));
    ASSERT_TRUE(getoond);
    EXPECT_EQ(app->gekozen(), Stuk::wijs);
    QSet<quint32> lagen;
    for (Laag* l : app->lagen())
        lagen << quint32(l->winId());
    for (const quint32 venster : totPaneel)
        EXPECT_FALSE(lagen.contains(venster)) << "overlay " << venster << " was restacked";
}

TEST_F(Clip, BoxOverAWindowShowsItAndTheInkButNotTheToolbar) {
    start();
    Patroon* p = patroon({200, 150, 600, 400});
    // The toolbar lies over the lower half of the window.
    app->balk()->move(260, 430);
    Hulp::draai(100);
    const QRect balk = app->balk()->frameGeometry();

    ASSERT_TRUE(kies("ctrl+alt+p", Stuk::pen));
    X11::sleep({{250, 250}, {350, 260}, {450, 270}, {550, 280}});
    ASSERT_TRUE(Hulp::wachtTot([&] { return app->lagen().first()->vlak()->strepen().size() == 1; }));

    PaneelVenster* v = knipDoos({220, 170}, {780, 530});
    ASSERT_TRUE(v);
    EXPECT_EQ(app->gekozen(), Stuk::wijs);
    EXPECT_TRUE(app->balk()->isVisible()); // back after the grab
    EXPECT_TRUE(v->vorm()->voorbeeld()->isVisible());
    const QImage beeld = clipVan(v);
    ASSERT_EQ(beeld.size(), QSize(560, 360));
    EXPECT_EQ(v->vorm()->voorbeeld()->beeld().size(), beeld.size());

    // Away from the ink and the edges every quadrant shows its own colour, also where the
    // toolbar lay: the picture shows what is underneath it.
    const QPoint hoek(220, 170);
    int getoetst = 0, onderBalk = 0;
    for (int y = 185; y < 520; y += 23)
        for (int x = 235; x < 770; x += 29) {
            const QPoint g(x, y);
            if (std::abs(y - (250 + (x - 250) / 10)) < 25) continue;      // the stroke
            if (std::abs(x - 500) < 8 || std::abs(y - 350) < 8) continue; // where quadrants meet
            ++getoetst;
            onderBalk += balk.contains(g);
            EXPECT_TRUE(lijkt(beeld.pixel(g - hoek), p->kleurOp(g), 14))
                << x << "," << y << " is " << QColor(beeld.pixel(g - hoek)).name().toStdString() << " not "
                << p->kleurOp(g).name().toStdString();
        }
    EXPECT_GT(getoetst, 200);
    EXPECT_GT(onderBalk, 20);

    // The ink is in the picture in the pen's colour.
    const QColor inkt = Gereedschap::kleuren()[0];
    int inktPixels = 0;
    for (int x = 260; x < 540; x += 10)
        for (int dy = -4; dy <= 4; ++dy) {
            const QPoint g(x, 250 + (x - 250) / 10 + dy);
            inktPixels += lijkt(beeld.pixel(g - hoek), inkt, 40);
        }
    EXPECT_GT(inktPixels, 20);
}

// The picture is taken while the selection is still on screen, and shows none of
// it: not the dim, the edge or the explanation, and not the toolbar over the
// area, also when the compositor shows the screen late. Checked on the
// class page, where the pupils get it. Runs under a window manager too.
TEST_F(Clip, AClipReachesTheClassWithoutTheSelectionWhenTheCompositorIsLate) {
    const pid_t comp = compositor();
    if (!comp) GTEST_SKIP() << "needs xcompmgr on this display";
    start();
    // Under the explanation near the top edge, in the middle of the main screen;
    // placed by itself, as a window manager would not put it there.
    auto* p = new Patroon({660, 20, 600, 400});
    p->setWindowFlag(Qt::X11BypassWindowManagerHint);
    patronen << p;
    p->show();
    ASSERT_TRUE(X11::zichtbaar(p));
    for (Laag* l : app->lagen())
        l->raise();
    logIn();
    app->balk()->move(1000, 330); // the toolbar over the lower right of the area
    app->balk()->raise();
    Hulp::draai(100);
    const QRect balk = app->balk()->frameGeometry();

    ASSERT_TRUE(kies("ctrl+alt+p", Stuk::pen));
    X11::sleep({{720, 250}, {820, 260}, {920, 270}, {1020, 280}});
    ASSERT_TRUE(Hulp::wachtTot([&] { return app->lagen().first()->vlak()->strepen().size() == 1; }));
    ASSERT_TRUE(kies("ctrl+alt+k", Stuk::knip));
    Hulp::draai(100);

    // The drag, shown on screen to its last move; then the compositor stops and
    // the release comes.
    const QPoint van(680, 30), tot(1240, 400);
    X11::xdotool({"mousemove", X11::getal(van.x()), X11::getal(van.y()), "mousedown", "1", "sleep", "0.05",
                  "mousemove", "900", "200", "sleep", "0.05", "mousemove", X11::getal(tot.x()),
                  X11::getal(tot.y())});
    QScreen* hoofd = QGuiApplication::primaryScreen();
    const QColor rand(224, 72, 15);
    ASSERT_TRUE(Hulp::wachtTot(
        [&] {
            // The box's right edge where it was released.
            const QRect strook(tot.x() - 3, van.y(), 7, tot.y() - van.y());
            const SchermGreep::Foto f = greep.grijp(hoofd, strook);
            if (f.uitkomst != SchermGreep::Uitkomst::ok) return false;
            for (int y = strook.top(); y <= strook.bottom(); ++y)
                for (int x = strook.left(); x <= strook.right(); ++x)
                    if (lijkt(f.beeld.pixel(QPoint(x, y) - f.oorsprong), rand, 4)) return true;
            return false;
        },
        10000))
        << "the drag's edge never showed";
    PaneelVenster* oud = Paneel::venster();
    {
        TrageCompositor traag(comp);
        X11::xdotool({"mouseup", "1"});
        Hulp::draai(400); // a compositor four hundred milliseconds late
    }
    ASSERT_TRUE(Hulp::wachtTot(
        [&] { return Paneel::venster() && Paneel::venster() != oud && Paneel::venster()->isVisible(); },
        10000));
    PaneelVenster* v = Paneel::venster();
    ASSERT_TRUE(wachtOp(v, Stand::klaar));
    klikOp(v->vorm()->kaart(PaneelModel::Soort::kijk));
    ASSERT_TRUE(Hulp::wachtTot([&] { return !v->isVisible(); }, 30000)) << v->model()->status().toStdString();

    const QImage beeld = laatsteOpKlas(haal(proefsite.origin() + "/klas/k2"));
    ASSERT_EQ(beeld.size(), QSize(tot.x() - van.x(), tot.y() - van.y()));
    const QColor inkt = Gereedschap::kleuren()[0];
    int getoetst = 0, onderBalk = 0, bovenaan = 0;
    for (int y = van.y() + 6; y < tot.y() - 4; y += 9)
        for (int x = van.x() + 6; x < tot.x() - 4; x += 13) {
            const QPoint g(x, y);
            if (std::abs(x - 960) < 8 || std::abs(y - 220) < 8) continue; // where quadrants meet
            const bool opInkt = x > 710 && x < 1030 && std::abs(y - (250 + (x - 720) / 10)) < 12;
            if (std::abs(y - (250 + (x - 720) / 10)) < 24 && !opInkt) continue; // the stroke's own edge
            ++getoetst;
            onderBalk += balk.contains(g);
            bovenaan += y < 95;
            const QColor verwacht = opInkt ? inkt : p->kleurOp(g);
            if (opInkt) continue; // the ink's antialiased edges vary; its colour is checked below
            EXPECT_TRUE(lijkt(beeld.pixel(g - van), verwacht, 14))
                << x << "," << y << " is " << QColor(beeld.pixel(g - van)).name().toStdString() << " not "
                << verwacht.name().toStdString();
        }
    EXPECT_GT(getoetst, 500);
    EXPECT_GT(onderBalk, 10);
    EXPECT_GT(bovenaan, 20);
    int inktPixels = 0;
    for (int x = 730; x < 1010; x += 10)
        for (int dy = -4; dy <= 4; ++dy)
            inktPixels += lijkt(beeld.pixel(QPoint(x, 250 + (x - 720) / 10 + dy) - van), inkt, 40);
    EXPECT_GT(inktPixels, 20);
}

TEST_F(Clip, SendingAsTaskPictureAndQuestionDeliversExactlyTheseFields) {
    start();
    patroon({200, 150, 600, 400});
    logIn();

    struct Geval {
        const char* wat;
        PaneelModel::Soort kaart;
        QString aanwijzing;
        const char* vraagSoort; // segment to press, or none
        QString antwoord;
        QString soort;   // as the website records it
        QString melding; // the notice
        QJsonArray velden;
    };
    const QJsonArray basis{"aanwijzing", "beeld", "kijken", "klasId"};
    const QJsonArray vraag{"aanwijzing", "beeld",          "kijken",     "klasId",
                           "vraag",      "vraag.antwoord", "vraag.soort"};
    const Geval gevallen[] = {
        {"task",
         PaneelModel::Soort::wisbord,
         "Schrijf erbij",
         nullptr,
         {},
         "wisbordje",
         "Staat als wisbordje klaar",
         basis},
        {"picture", PaneelModel::Soort::kijk, "", nullptr, {}, "laat zien", "Staat op hun scherm", basis},
        {"question with answer", PaneelModel::Soort::vraag, "Hoeveel?", "getal", "42", "vraag",
         "Staat als vraag klaar", vraag},
        {"question without answer", PaneelModel::Soort::vraag, "Welke?", "abcd", "", "vraag",
         "Staat als vraag klaar", vraag},
    };
    int n = 0;
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        PaneelVenster* v = knipDoos({240 + 10 * n, 180}, {700, 500});
        ASSERT_TRUE(v);
        ASSERT_TRUE(wachtOp(v, Stand::klaar));
        // Juf Anna has two classes and the website has Groep 8 open.
        EXPECT_TRUE(v->vorm()->klasRij()->isVisible());
        EXPECT_EQ(v->model()->klas(), "k2");
        ASSERT_TRUE(Hulp::wachtTot([&] { return v->vorm()->aanwijzingVeld()->hasFocus(); }));
        if (!g.aanwijzing.isEmpty()) typ(g.aanwijzing);
        ASSERT_TRUE(Hulp::wachtTot([&] { return v->model()->aanwijzing() == g.aanwijzing; }));
        klikOp(v->vorm()->kaart(g.kaart));
        if (g.vraagSoort) {
            ASSERT_TRUE(Hulp::wachtTot([&] { return v->vorm()->vraagVorm()->isVisible(); }));
            for (QPushButton* k : v->vorm()->soortKnoppen())
                if (k->objectName() == g.vraagSoort) klikOp(k);
            ASSERT_TRUE(Hulp::wachtTot([&] { return v->model()->vraagSoort() == g.vraagSoort; }));
            klikOp(v->vorm()->antwoordVeld());
            if (!g.antwoord.isEmpty()) typ(g.antwoord);
            ASSERT_TRUE(Hulp::wachtTot([&] { return v->model()->antwoord() == g.antwoord; }));
            X11::toets("Return");
        }
        ASSERT_TRUE(Hulp::wachtTot([&] { return !v->isVisible(); }, 30000))
            << v->model()->status().toStdString();
        EXPECT_EQ(getoond.last(), g.melding);
        ++n;

        const QJsonArray items = klasItems("k2");
        ASSERT_EQ(items.size(), n);
        const QJsonObject laatste = items.last().toObject();
        EXPECT_EQ(laatste.value("velden").toArray(), g.velden);
        EXPECT_EQ(laatste.value("soort").toString(), g.soort);
        EXPECT_EQ(laatste.value("aanwijzing").toString(), g.aanwijzing);
        EXPECT_EQ(laatste.value("kijken").toBool(), g.kaart == PaneelModel::Soort::kijk);
        if (g.vraagSoort) {
            EXPECT_EQ(laatste.value("vraag").toObject(),
                      (QJsonObject{{"soort", g.vraagSoort}, {"antwoord", g.antwoord}}));
        }
    }
    EXPECT_EQ(Instellingen::lees(Instellingen::klas), "k2");

    // The class page shows every clip as a pupil would get it; each is a JPEG of at most
    // 1200 pixels on its longest side within 150,000 characters.
    const QString pagina = QString::fromUtf8(haal(proefsite.origin() + "/klas/k2"));
    QStringList beelden;
    for (const auto& m : QRegularExpression("src=\"(data:image/jpeg;base64,[^\"]*)\"").globalMatch(pagina))
        beelden << m.captured(1);
    ASSERT_EQ(beelden.size(), 4);
    for (const QString& b : beelden) {
        EXPECT_LE(b.size(), 150'000);
        const QImage beeld = QImage::fromData(*Knipmaat::jpegVan(b), "JPEG");
        ASSERT_FALSE(beeld.isNull());
        EXPECT_LE(std::max(beeld.width(), beeld.height()), 1200);
    }
    EXPECT_TRUE(pagina.contains("<dd class=\"antwoord\">42</dd>"));
    EXPECT_TRUE(pagina.contains("<dd class=\"antwoordsoort\">abcd</dd>"));
}

TEST_F(Clip, NotLoggedInWhenSendingShowsTheTextInRedAndKeepsWhatWasTyped) {
    start();
    patroon({200, 150, 600, 400});
    logIn();
    PaneelVenster* v = knipDoos({240, 180}, {700, 500});
    ASSERT_TRUE(v);
    ASSERT_TRUE(wachtOp(v, Stand::klaar));
    // The session ends on the website's side while the panel is open.
    bool weg = false;
    QObject::connect(site->profiel()->cookieStore(), &QWebEngineCookieStore::cookieRemoved,
                     [&] { weg = true; });
    site->profiel()->cookieStore()->deleteAllCookies();
    ASSERT_TRUE(Hulp::wachtTot([&] { return weg; }));
    Hulp::draai(200);

    ASSERT_TRUE(Hulp::wachtTot([&] { return v->vorm()->aanwijzingVeld()->hasFocus(); }));
    typ("Kijk goed");
    ASSERT_TRUE(Hulp::wachtTot([&] { return v->model()->aanwijzing() == "Kijk goed"; }));
    klikOp(v->vorm()->kaart(PaneelModel::Soort::wisbord));
    ASSERT_TRUE(Hulp::wachtTot([&] { return v->model()->fout(); }, 30000));
    EXPECT_TRUE(v->isVisible());
    QLabel* status = v->vorm()->statusRegel();
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), Taal::t("nietIngelogd"));
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 59, 48));
    EXPECT_EQ(v->vorm()->aanwijzingVeld()->text(), "Kijk goed");
    EXPECT_EQ(klasItems("k2").size(), 0);
}

TEST_F(Clip, CopyPutsThePictureOnTheClipboardForOtherProgramsAndCloses) {
    start();
    patroon({200, 150, 600, 400});
    PaneelVenster* v = knipDoos({300, 200}, {500, 300});
    ASSERT_TRUE(v);
    ASSERT_TRUE(wachtOp(v, Stand::uit));
    const QSize maat = clipVan(v).size();
    ASSERT_EQ(maat, QSize(200, 100));
    QPushButton* kopieer = nullptr;
    for (QPushButton* k : v->vorm()->knoppen())
        if (k->objectName() == "kopieer") kopieer = k;
    ASSERT_TRUE(kopieer);
    klikOp(kopieer);
    ASSERT_TRUE(Hulp::wachtTot([&] { return !v->isVisible(); }));
    EXPECT_EQ(getoond.last(), "Gekopieerd");

    // Another X client reads it back.
    const QByteArray soorten = uitvoer("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(soorten.contains("image/png")) << soorten.toStdString();
    const QImage terug =
        QImage::fromData(uitvoer("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"}), "PNG");
    ASSERT_EQ(terug.size(), maat);
    EXPECT_TRUE(lijkt(terug.pixel(50, 50), Patroon::kleuren[0], 14));
}

TEST_F(Clip, ReturnInThePanelOfSomeoneNotLoggedInOpensTheLoginAndThenTheClassesLoad) {
    start();
    patroon({200, 150, 600, 400});
    PaneelVenster* v = knipDoos({300, 200}, {500, 300});
    ASSERT_TRUE(v);
    ASSERT_TRUE(wachtOp(v, Stand::uit));
    EXPECT_EQ(v->vorm()->standTekst()->text(), Taal::t("nietIngelogd"));
    X11::toets("Return");
    ASSERT_TRUE(Hulp::wachtTot([&] { return site->loginVenster() != nullptr; }));
    ASSERT_TRUE(proefsite.keurGoed(code(site->loginVenster())));
    ASSERT_TRUE(wachtOp(v, Stand::klaar));
    EXPECT_EQ(v->model()->klassen().size(), 2);
    EXPECT_FALSE(site->loginVenster());
}

TEST_F(Clip, LassoFigureEightKeepsBothLoopsAndWhitesOutTheRest) {
    start();
    patroon({200, 150, 600, 400});
    ASSERT_TRUE(kies("ctrl+alt+l", Stuk::lasso));
    Hulp::draai(100);
    // Two loops over the top-left quadrant's red, crossing in the middle.
    QList<QPoint> acht;
    for (int i = 0; i <= 48; ++i) {
        const double t = 2 * M_PI * i / 48;
        acht << QPoint(int(350 + 120 * std::sin(t)), int(250 + 60 * std::sin(t) * std::cos(t)));
    }
    PaneelVenster* v = knipLangs(acht);
    ASSERT_TRUE(v);
    const QImage beeld = clipVan(v);
    ASSERT_FALSE(beeld.isNull());
    const QColor rood = Patroon::kleuren[0];
    const auto op = [&](QPoint g) {
        const QPoint b = g - QPoint(350 - beeld.width() / 2, 250 - beeld.height() / 2);
        return beeld.pixel(b);
    };
    EXPECT_TRUE(lijkt(op({290, 250}), rood, 14)); // left loop
    EXPECT_TRUE(lijkt(op({410, 250}), rood, 14)); // right loop
    for (QPoint buiten : {QPoint(350, 224), QPoint(350, 276), QPoint(233, 222), QPoint(467, 278)})
        EXPECT_TRUE(lijkt(op(buiten), Qt::white, 6)) << buiten.x() << "," << buiten.y();
}

// Qt takes the scale of each monitor when it starts: the second monitor at scale 2
// needs a process of its own, which runs the test below.
TEST(ClipOnASecondMonitor, SelectionOnTheSecondMonitorAtScaleTwoCutsThatMonitorsArea) {
    const QList<QScreen*> schermen = QGuiApplication::screens();
    ASSERT_GE(schermen.size(), 2) << "needs two monitors";
    QProcess kind;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert("QT_SCREEN_SCALE_FACTORS", schermen[0]->name() + "=1;" + schermen[1]->name() + "=2");
    omgeving.insert("BRIMVEL_TWEEDE_SCHERM", "2");
    kind.setProcessEnvironment(omgeving);
    kind.setProcessChannelMode(QProcess::ForwardedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=Clip.SelectionOnTheSecondMonitorCutsThatMonitorsArea"});
    ASSERT_TRUE(kind.waitForStarted(10000));
    Hulp::wachtTot([&] { return kind.state() == QProcess::NotRunning; }, 120000);
    EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kind.exitCode(), 0);
}

TEST_F(Clip, SelectionOnTheSecondMonitorCutsThatMonitorsArea) {
    start();
    QScreen* tweede = QGuiApplication::screens().value(1);
    ASSERT_TRUE(tweede) << "needs two monitors";
    const QRect g = tweede->geometry();
    Patroon* p = patroon({g.x() + 100, g.y() + 100, 400, 300});
    X11::xdotool({"mousemove", QString::number(g.x() + 50), "50"});
    const qreal s = tweede->devicePixelRatio();
    EXPECT_EQ(s, qEnvironmentVariableIntValue("BRIMVEL_TWEEDE_SCHERM") == 2 ? 2.0 : 1.0);
    // xdotool speaks the X server's pixels; Qt the monitor's points.
    const auto pixel = [&](QPoint punt) {
        return QPoint(int(g.x() + (punt.x() - g.x()) * s), int(g.y() + (punt.y() - g.y()) * s));
    };
    // From inside the window to below it, so the clip holds both.
    PaneelVenster* v = knipDoos(pixel({g.x() + 150, g.y() + 120}), pixel({g.x() + 450, g.y() + 450}));
    ASSERT_TRUE(v);
    const QImage beeld = clipVan(v);
    // 300 × 330 points at that monitor's scale.
    ASSERT_EQ(beeld.size(), (QSize(int(300 * s), int(330 * s))));
    const QPoint hoek(g.x() + 150, g.y() + 120);
    const auto inClip = [&](QPoint punt) { return (punt - hoek) * s; };
    for (QPoint punt : {QPoint(g.x() + 200, g.y() + 150), QPoint(g.x() + 400, g.y() + 150),
                        QPoint(g.x() + 200, g.y() + 350), QPoint(g.x() + 400, g.y() + 350)}) {
        ASSERT_TRUE(beeld.rect().contains(inClip(punt)));
        EXPECT_TRUE(lijkt(beeld.pixel(inClip(punt)), p->kleurOp(punt), 14)) << punt.x() << "," << punt.y();
    }
    // Below the window, on the bare desktop: not the window's colours.
    const QPoint onder(g.x() + 200, g.y() + 430);
    ASSERT_TRUE(beeld.rect().contains(inClip(onder)));
    EXPECT_FALSE(lijkt(beeld.pixel(inClip(onder)), p->kleurOp({g.x() + 200, g.y() + 350}), 40));
}

TEST_F(Clip, ATooDetailedClipWalksDownTheLadder) {
    start();
    // Fine detail everywhere: the JPEG of the whole clip does not fit at full size.
    auto* ruis = new QWidget;
    ruis->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QImage korrel(1200, 800, QImage::Format_RGB32);
    QRandomGenerator kans(11);
    for (int y = 0; y < korrel.height(); ++y)
        for (int x = 0; x < korrel.width(); ++x)
            korrel.setPixel(x, y, kans.generate() | 0xFF000000u);
    QPalette pal;
    pal.setBrush(QPalette::Window, QBrush(korrel));
    ruis->setPalette(pal);
    ruis->setAutoFillBackground(true);
    ruis->setGeometry(100, 100, 1200, 800);
    ruis->show();
    ASSERT_TRUE(X11::zichtbaar(ruis));
    for (Laag* l : app->lagen())
        l->raise();
    app->balk()->raise();

    PaneelVenster* v = knipDoos({110, 110}, {1290, 890});
    ASSERT_TRUE(v);
    const QString tekst = v->model()->beeld();
    EXPECT_LE(tekst.size(), 150'000);
    const QImage beeld = clipVan(v);
    // Not the first rung (1180 × 780) nor the second: one of the smaller ones.
    QList<QSize> later;
    for (int i = 2; i < 5; ++i)
        later << Knipmaat::maat({1180, 780}, Knipmaat::ladder[i].factor);
    EXPECT_TRUE(later.contains(beeld.size())) << beeld.width() << "x" << beeld.height();
    delete ruis;
}

// A session that cannot read the screen: the alert explains, and its first
// button opens the explanation shipped with Brimvel, never a system settings URL.
TEST_F(Clip, WithoutAGrabTheAlertOpensTheExplanation) {
    start();
    SchermGreepGeen geen;
    knipper = std::make_unique<Knipper>(*app, geen);
    struct Bestandhaak : Browserhaak {
        Bestandhaak() { QDesktopServices::setUrlHandler("file", this, "open"); }
        ~Bestandhaak() override { QDesktopServices::unsetUrlHandler("file"); }
    } haak;

    for (const char* knop : {"Escape", "Return"}) {
        SCOPED_TRACE(knop);
        ASSERT_TRUE(kies("ctrl+alt+k", Stuk::knip));
        Hulp::draai(100);
        // The alert runs modally inside the selection's mouse-up; a timer in its own loop
        // reads it and answers it with a key, as the teacher would.
        QString tekst, uitleg;
        QStringList knoppen;
        QProcess toets;
        QTimer kijk;
        kijk.setInterval(50);
        QObject::connect(&kijk, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* m = qobject_cast<QMessageBox*>(w);
                if (!m || !m->isVisible() || !m->windowHandle()->isExposed() || !tekst.isEmpty()) continue;
                tekst = m->text();
                uitleg = m->informativeText();
                for (QAbstractButton* k : m->buttons())
                    knoppen << k->text();
                m->activateWindow();
                toets.start("xdotool", {"sleep", "0.2", "key", knop});
            }
        });
        kijk.start();
        PaneelVenster* oud = Paneel::venster();
        X11::sleep({{300, 200}, {400, 260}, {500, 300}});
        ASSERT_TRUE(
            Hulp::wachtTot([&] { return !tekst.isEmpty() && toets.state() == QProcess::NotRunning; }));
        kijk.stop();
        EXPECT_EQ(tekst, "Brimvel");
        EXPECT_EQ(uitleg, Taal::t("schermopname"));
        EXPECT_EQ(knoppen.size(), 2);
        EXPECT_TRUE(knoppen.contains(Taal::t("openInstellingen")));
        EXPECT_TRUE(knoppen.contains("Annuleren"));
        Hulp::draai(200);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible());
        EXPECT_EQ(app->gekozen(), Stuk::wijs);
        EXPECT_EQ(Paneel::venster(), oud); // nothing captured, no panel
    }
    ASSERT_EQ(haak.geopend.size(), 1);
    const QUrl uitleg = haak.geopend.first();
    EXPECT_TRUE(uitleg.isLocalFile());
    EXPECT_TRUE(uitleg.toLocalFile().endsWith("README.md"));
    EXPECT_TRUE(QFileInfo(uitleg.toLocalFile()).isFile());
    QFile readme(uitleg.toLocalFile());
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains("## Clipping and the screen"));
    EXPECT_EQ(uitleg.fragment(), "clipping-and-the-screen");
}

// The teacher types the instruction in the panel; afterwards the keyboard is back
// with the program that had it before the clip.
TEST_F(Clip, ThePanelTakesTheKeyboardAndGivesItBackWhenItCloses) {
    start();
    patroon({200, 150, 600, 400});
    QProcess ander;
    ander.start("xmessage", {"-geometry", "+300+700", "-title", "Presentatie", "Presentatie"});
    ASSERT_TRUE(ander.waitForStarted(10000));
    QStringList ids;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return !(ids = X11::zoekZichtbaar("^Presentatie$")).isEmpty(); }, 10000));
    const QString id = ids.first();
    const auto focus = [] { return QString::fromUtf8(uitvoer("xdotool", {"getwindowfocus"})).trimmed(); };
    X11::xdotool({"windowfocus", "--sync", id});
    ASSERT_TRUE(Hulp::wachtTot([&] { return focus() == id; }));

    PaneelVenster* v = knipDoos({300, 200}, {500, 300});
    ASSERT_TRUE(v);
    ASSERT_TRUE(wachtOp(v, Stand::uit));
    EXPECT_TRUE(Hulp::wachtTot([&] { return focus() == QString::number(v->winId()); }));
    klikOp(v->vorm()->knoppen().first()); // Cancel
    ASSERT_TRUE(Hulp::wachtTot([&] { return !v->isVisible(); }));
    EXPECT_TRUE(Hulp::wachtTot([&] { return focus() == id; })) << focus().toStdString();
    ander.kill();
    ander.waitForFinished();
}
