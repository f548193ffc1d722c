// Brimvel on a teacher's desktop: run on a bare X server and again under
// Openbox with a panel and four desktops (./test does both). Driven with
// xdotool, read with xprop, wmctrl and screenshots.
#include "app/gereedschap.h"
#include "basis/instellingen.h"
#include "basis/kleuren.h"
#include "basis/log.h"
#include "clip/nep.h"
#include "clip/paneel.h"
#include "controls/balk.h"
#include "controls/balkknop.h"
#include "drawing/laag.h"
#include "drawing/streep.h"
#include "support/bureaublad.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

using namespace Bureaublad;

namespace {

constexpr int lang = 20000; // generous: the machine may be busy

QString getal(int n) {
    return QString::number(n);
}

bool klik(QPoint p) {
    return xdotool({"mousemove", getal(p.x()), getal(p.y()), "click", "1"});
}

// The window under the pointer at `p`: what a click there reaches. Asked of
// the X server itself: xdotool's answer looks for a managed client window,
// which Brimvel's are not, and finds none under some window managers.
quint32 onder(QPoint p) {
    if (!xdotool({"mousemove", getal(p.x()), getal(p.y())})) return 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, wortel), nullptr);
    const quint32 kind = r && r->same_screen ? r->child : 0;
    free(r);
    xcb_disconnect(c);
    return kind;
}

// Gives `id` the keyboard the way a teacher would: by the window manager where
// there is one.
bool geefFocus(quint32 id) {
    const QString venster = getal(int(id));
    if (heeftWindowManager())
        xdotool({"windowactivate", venster});
    else
        xdotool({"windowfocus", venster});
    return Hulp::wachtTot([&] { return voerUit("xdotool", {"getwindowfocus"}).tekst.trimmed() == venster; },
                          lang);
}

// The keys that xev saw pressed, by name.
QStringList ingedrukt(const QString& xev) {
    QStringList uit;
    bool druk = false;
    static const QRegularExpression symbool("keysym 0x[0-9a-f]+, ([A-Za-z_0-9]+)\\)");
    for (const QString& regel : xev.split('\n')) {
        if (regel.startsWith("KeyPress event"))
            druk = true;
        else if (regel.startsWith("KeyRelease event"))
            druk = false;
        const auto m = symbool.match(regel);
        if (m.hasMatch() && druk) {
            uit.append(m.captured(1));
            druk = false;
        }
    }
    return uit;
}

// Pixels of about this colour in a rectangle of the first screen as it is shown.
int pixelsVan(QColor kleur, QRect gebied) {
    const QImage beeld = QGuiApplication::primaryScreen()
                             ->grabWindow(0, gebied.x(), gebied.y(), gebied.width(), gebied.height())
                             .toImage();
    int n = 0;
    for (int y = 0; y < beeld.height(); ++y)
        for (int x = 0; x < beeld.width(); ++x) {
            const QColor c = beeld.pixelColor(x, y);
            n += qAbs(c.red() - kleur.red()) < 40 && qAbs(c.green() - kleur.green()) < 40 &&
                 qAbs(c.blue() - kleur.blue()) < 40;
        }
    return n;
}

// A whole Brimvel in the test process, as in the application.
struct DesktopApp : ::testing::Test {
    std::unique_ptr<Gereedschap> app;

    void SetUp() override {
        Instellingen::wis(Instellingen::balkX);
        Instellingen::wis(Instellingen::balkY);
        xdotool({"mousemove", "100", "100"});
    }
    void TearDown() override {
        app.reset();
        Hulp::draai(100);
    }
    void start() {
        app = std::make_unique<Gereedschap>(Schermen::lijst, QStringList{"brimvel"});
        app->start();
        auto getoond = [](QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); };
        ASSERT_TRUE(Hulp::wachtTot([&] { return getoond(app->balk()); }, lang));
        for (Laag* l : app->lagen())
            ASSERT_TRUE(Hulp::wachtTot([&] { return getoond(l); }, lang));
    }
    QPoint knop(const char* symbool) const {
        const BalkKnop* k = app->balk()->findChild<BalkKnop*>(symbool);
        return k->mapToGlobal(k->rect().center());
    }
    bool wachtOp(Stuk stuk) const {
        return Hulp::wachtTot([&] { return app->gekozen() == stuk; }, lang);
    }
    qsizetype strepen() const { return app->lagen().first()->vlak()->strepen().size(); }
    // Clicks a toolbar button once the toolbar is what a click there reaches.
    void klikKnop(const char* symbool) {
        const QPoint p = knop(symbool);
        const quint32 balk = quint32(app->balk()->winId());
        ASSERT_TRUE(Hulp::wachtTot([&] { return onder(p) == balk; }, lang)) << "the toolbar is covered";
        klik(p);
    }
};

} // namespace

TEST(Desktop, HidingAndShowingThreeTimesKeepsTheWindowStates) {
    Brimvel brimvel;
    ASSERT_TRUE(brimvel.start());
    auto getoond = [&] { return brimvel.lagen(true).size() == 2 && brimvel.balk(true).size() == 1; };
    auto weg = [&] { return brimvel.lagen(true).isEmpty() && brimvel.balk(true).isEmpty(); };
    ASSERT_TRUE(Hulp::wachtTot(getoond, lang));
    for (int keer = 1; keer <= 3; ++keer) {
        SCOPED_TRACE(keer);
        xdotool({"key", "ctrl+alt+b"});
        ASSERT_TRUE(Hulp::wachtTot(weg, lang));
        xdotool({"key", "ctrl+alt+b"});
        ASSERT_TRUE(Hulp::wachtTot(getoond, lang));
    }

    const QList<quint32> taken = taaklijst();
    for (quint32 id : brimvel.lagen(true) + brimvel.balk(true)) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(taken.contains(id)) << "listed in the task bar";
        const QString staat = xprop(id, "_NET_WM_STATE");
        for (const char* s : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
            EXPECT_TRUE(staat.contains(s)) << s;
        EXPECT_EQ(xprop(id, "_NET_WM_DESKTOP").toStdString(), "4294967295");
    }

    // Another desktop: still there.
    if (bureaus() >= 2) {
        for (int bureau : {2, 1, 0}) {
            SCOPED_TRACE(bureau);
            ASSERT_TRUE(xdotool({"set_desktop", getal(bureau)}));
            ASSERT_TRUE(
                Hulp::wachtTot([&] { return wortelProp("_NET_CURRENT_DESKTOP") == getal(bureau); }, lang));
            EXPECT_TRUE(getoond());
        }
    }
}

TEST_F(DesktopApp, EscapeFromAClipToolGivesTheKeyboardBack) {
    start();
    // The program the teacher presents with, where the typing goes.
    Ander invoer("stdbuf", {"-oL", "xev", "-name", "Brimvel proef invoer", "-geometry", "500x300+600+200",
                            "-event", "keyboard"});
    QList<quint32> venster;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return !(venster = zoek("^Brimvel proef invoer$", true)).isEmpty(); }, lang));
    ASSERT_TRUE(geefFocus(venster.first()));

    xdotool({"key", "ctrl+alt+k"});
    ASSERT_TRUE(wachtOp(Stuk::knip));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(wachtOp(Stuk::wijs));
    xdotool({"type", "brim"});
    EXPECT_TRUE(Hulp::wachtTot([&] { return ingedrukt(invoer.uitvoer()).join("").endsWith("brim"); }, lang))
        << invoer.uitvoer().toStdString();
    EXPECT_FALSE(ingedrukt(invoer.uitvoer()).contains("Escape")) << "Escape was for Brimvel";

    // The toolbar lies above the overlays again: with the pen chosen, a click
    // on it presses a button instead of drawing.
    xdotool({"key", "ctrl+alt+p"});
    ASSERT_TRUE(wachtOp(Stuk::pen));
    klikKnop("highlighter");
    EXPECT_TRUE(wachtOp(Stuk::markeer));
    EXPECT_EQ(strepen(), 0);
    EXPECT_TRUE(app->terug().isEmpty());
}

TEST_F(DesktopApp, DrawsOverAFullScreenWindow) {
    start();
    // A slideshow: a window of another program over the whole first screen,
    // full screen where a window manager can make it so.
    Ander vol("xlogo", {"-title", "Brimvel proef vol", "-bg", "#2080d0", "-fg", "#2080d0", "-geometry",
                        "1920x1080+0+0"});
    QList<quint32> venster;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return !(venster = zoek("^Brimvel proef vol$", true)).isEmpty(); }, lang));
    const QString id = getal(int(venster.first()));
    if (heeftWindowManager()) {
        xdotool({"windowactivate", id});
        voerUit("wmctrl", {"-i", "-r", id, "-b", "add,fullscreen"});
        ASSERT_TRUE(Hulp::wachtTot(
            [&] { return xprop(venster.first(), "_NET_WM_STATE").contains("FULLSCREEN"); }, lang));
    }
    const QColor blauw(0x20, 0x80, 0xd0);
    const QRect streek(280, 280, 300, 160);
    ASSERT_TRUE(Hulp::wachtTot([&] { return pixelsVan(blauw, streek) > 40000; }, lang))
        << "the slideshow is shown";

    for (int ronde = 0; ronde < 2; ++ronde) {
        SCOPED_TRACE(ronde);
        // The pen, from the toolbar: it is above the slideshow.
        klikKnop("pencil");
        ASSERT_TRUE(wachtOp(Stuk::pen));
        xdotool({"mousemove", "300", "300", "mousedown", "1", "sleep", "0.05", "mousemove", "400", "350",
                 "sleep", "0.05", "mousemove", "560", "420", "sleep", "0.05", "mouseup", "1"});
        ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == ronde + 1; }, lang));
        EXPECT_TRUE(Hulp::wachtTot([&] { return pixelsVan(app->penKleur(), streek) > 100; }, lang))
            << "no ink over the slideshow";

        klikKnop("cursorarrow");
        EXPECT_TRUE(wachtOp(Stuk::wijs));
        // Pointing: a click reaches the slideshow, whose window manager raises it.
        klik({900, 600});
        // Hidden and shown again, still above it.
        xdotool({"key", "ctrl+alt+b"});
        ASSERT_TRUE(Hulp::wachtTot([&] { return app->verborgen() && !app->balk()->isVisible(); }, lang));
        EXPECT_TRUE(Hulp::wachtTot([&] { return pixelsVan(app->penKleur(), streek) == 0; }, lang));
        xdotool({"key", "ctrl+alt+b"});
        ASSERT_TRUE(Hulp::wachtTot([&] { return !app->verborgen() && app->balk()->isVisible(); }, lang));
    }
}

// The overlays show what lies beneath on a desktop with a compositor and on
// one without: there they take the shape of the ink. They change form when a
// compositor starts or ends.
TEST_F(DesktopApp, TheScreenBeneathShowsWithAndWithoutACompositor) {
    start();
    Ander patroon("xlogo", {"-title", "Brimvel proef patroon", "-bg", "#2080d0", "-fg", "#f0f0f0",
                            "-geometry", "800x560+200+160"});
    QList<quint32> venster;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return !(venster = zoek("^Brimvel proef patroon$", true)).isEmpty(); }, lang));
    const QColor blauw(0x20, 0x80, 0xd0), zwart(0, 0, 0);
    // Where the window lies, whatever a window manager did with the position asked.
    QRect vak;
    ASSERT_TRUE(Hulp::wachtTot(
        [&] {
            const QString u = voerUit("xwininfo", {"-id", getal(int(venster.first()))}).tekst;
            const auto x = QRegularExpression("Absolute upper-left X: +(\\d+)").match(u);
            const auto y = QRegularExpression("Absolute upper-left Y: +(\\d+)").match(u);
            if (!x.hasMatch() || !y.hasMatch()) return false;
            vak = QRect(x.captured(1).toInt(), y.captured(1).toInt(), 800, 560);
            return pixelsVan(blauw, QRect(vak.topLeft() + QPoint(10, 10), QSize(100, 100))) > 9000;
        },
        lang))
        << "the pattern window is shown";
    const QRect penBand(vak.x() + 60, vak.y() + 180, 300, 60),
        markeerBand(vak.x() + 60, vak.y() + 340, 300, 40);

    auto streep = [&](const char* knop, Stuk stuk, int y) {
        klikKnop(knop);
        ASSERT_TRUE(wachtOp(stuk));
        QStringList a{"mousemove", getal(vak.x() + 80), getal(y), "mousedown", "1"};
        for (int x = vak.x() + 100; x <= vak.x() + 340; x += 40)
            a << "sleep"
              << "0.03"
              << "mousemove" << getal(x) << getal(y);
        a << "mouseup"
          << "1";
        xdotool(a);
    };
    streep("pencil", Stuk::pen, penBand.center().y());
    ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }, lang));
    streep("highlighter", Stuk::markeer, markeerBand.center().y());
    ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == 2; }, lang));
    klikKnop("cursorarrow");
    ASSERT_TRUE(wachtOp(Stuk::wijs));

    auto zietEruit = [&](bool gevormd) {
        SCOPED_TRACE(gevormd ? "shaped to the ink" : "see-through");
        ASSERT_TRUE(Hulp::wachtTot([&] { return app->lagen().first()->gevormd() == gevormd; }, lang));
        EXPECT_TRUE(Hulp::wachtTot([&] { return pixelsVan(app->penKleur(), penBand) > 300; }, lang))
            << "the ink shows";
        // (The pattern itself has a few dark pixels where its strokes meet.)
        EXPECT_TRUE(
            Hulp::wachtTot([&] { return pixelsVan(zwart, vak) < vak.width() * vak.height() / 100; }, lang))
            << "black over the window";
        EXPECT_GT(pixelsVan(blauw, QRect(vak.topLeft() + QPoint(10, 10), QSize(100, 100))), 9000);
        if (gevormd) {
            // The highlighter is a hatch of its colour, with the window beneath between the lines.
            EXPECT_GT(pixelsVan(Kleuren::markeerGeel(), markeerBand), 300);
            EXPECT_GT(pixelsVan(blauw, markeerBand.adjusted(40, 10, -40, -10)), 300);
        }
    };

    if (app->lagen().first()->gevormd()) {
        zietEruit(true);
        QFile log(Log::pad());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains("Lagen: geen compositor")) << "the form is logged";
        {
            Ander samensteller("xcompmgr", {"-n"});
            zietEruit(false);
        }
        zietEruit(true);
        // Drawing once more, shaped: the pointer reaches the overlay beside the ink.
        streep("pencil", Stuk::pen, penBand.bottom() + 40);
        EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 3; }, lang));
    } else {
        zietEruit(false);
    }
}

// The toolbar stays off the desktop's panels: one that comes or grows after
// Brimvel started pushes it up, and it comes back down when the panel goes.
TEST_F(DesktopApp, TheToolbarFollowsTheSpaceThePanelsLeave) {
    if (!heeftWindowManager()) GTEST_SKIP() << "only a window manager keeps the work area";
    start();
    QScreen* eerste = QGuiApplication::primaryScreen();
    // What the window manager leaves free on the first screen (its work area).
    auto vrij = [&] {
        const QStringList w = wortelProp("_NET_WORKAREA").split(',');
        if (w.size() < 4) return eerste->geometry();
        return eerste->geometry() & QRect(w[0].toInt(), w[1].toInt(), w[2].toInt(), w[3].toInt());
    };
    const QRect eerst = vrij();
    auto opStandaardPlek = [&] {
        const QRect g = app->balk()->geometry(), zicht = vrij();
        return qAbs(g.center().x() - zicht.center().x()) <= 1 && g.bottom() + 1 == zicht.bottom() + 1 - 12;
    };
    ASSERT_TRUE(Hulp::wachtTot(opStandaardPlek, lang)) << "the toolbar is not above the panel";

    // A dock of another program along the first screen's bottom, 240 high.
    const int hoog = 240, onderkant = eerste->geometry().bottom() + 1;
    const QRect dok(0, onderkant - hoog, eerste->geometry().width(), hoog);
    auto paneel = std::make_unique<Ander>(
        "xlogo", QStringList{"-title", "Brimvel proef dok", "-geometry",
                             QString("%1x%2+0+%3").arg(dok.width()).arg(dok.height()).arg(dok.y())});
    QList<quint32> venster;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return !(venster = zoek("^Brimvel proef dok$", true)).isEmpty(); }, lang));
    // The space it keeps is counted from the bottom of the whole X screen.
    const auto hoogte = QRegularExpression("Height: +(\\d+)").match(voerUit("xwininfo", {"-root"}).tekst);
    ASSERT_TRUE(hoogte.hasMatch());
    const int strut = hoogte.captured(1).toInt() - dok.y();
    voerUit("xprop",
            {"-id", getal(int(venster.first())), "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set",
             "_NET_WM_STRUT_PARTIAL", QString("0,0,0,%1,0,0,0,0,0,0,0,%2").arg(strut).arg(dok.width() - 1)});
    ASSERT_TRUE(Hulp::wachtTot([&] { return vrij().bottom() < dok.y(); }, lang))
        << "the window manager keeps the dock's space";
    EXPECT_TRUE(
        Hulp::wachtTot([&] { return !app->balk()->geometry().intersects(dok) && opStandaardPlek(); }, lang))
        << "the toolbar covers the dock";

    // The dock goes: the toolbar comes back down with the space.
    paneel.reset();
    EXPECT_TRUE(Hulp::wachtTot([&] { return vrij() == eerst && opStandaardPlek(); }, lang));
}

namespace {

quint32 focus() {
    return voerUit("xdotool", {"getwindowfocus"}).tekst.trimmed().toUInt();
}

// Whether window `a` is shown above window `b`, as the X server stacks the
// top-level windows (their frames, under a window manager) that hold them.
bool boven(quint32 a, quint32 b) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto kind = [&](xcb_window_t w) { // the child of the root that holds `w`
        for (int diepte = 0; diepte < 10; ++diepte) {
            xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
            const xcb_window_t ouder = r ? r->parent : 0;
            free(r);
            if (!ouder || ouder == wortel) return w;
            w = ouder;
        }
        return w;
    };
    const xcb_window_t ka = kind(a), kb = kind(b);
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, wortel), nullptr);
    int pa = -1, pb = -1; // lowest first
    for (int i = 0; r && i < xcb_query_tree_children_length(r); ++i) {
        if (xcb_query_tree_children(r)[i] == ka) pa = i;
        if (xcb_query_tree_children(r)[i] == kb) pb = i;
    }
    free(r);
    xcb_disconnect(c);
    return pa > pb && pb >= 0;
}

} // namespace

// The send panel's close gives the keyboard back to the program the teacher
// typed in before the clip, and a window manager puts that full-screen window
// back in front of its panels; a teacher who has since moved on to another
// window keeps the keyboard there.
TEST(Desktop, TheClosingPanelGivesTheKeyboardBackOnlyWhileItStillHasIt) {
    Ander vol("xlogo", {"-title", "Brimvel proef vol", "-geometry", "1920x1080+0+0"});
    Ander ander("xlogo", {"-title", "Brimvel proef ander", "-geometry", "300x200+1300+100"});
    QList<quint32> v, a;
    ASSERT_TRUE(Hulp::wachtTot([&] { return !(v = zoek("^Brimvel proef vol$", true)).isEmpty(); }, lang));
    ASSERT_TRUE(Hulp::wachtTot([&] { return !(a = zoek("^Brimvel proef ander$", true)).isEmpty(); }, lang));
    const quint32 slideshow = v.first(), elders = a.first();
    ASSERT_TRUE(geefFocus(slideshow));
    const bool wm = heeftWindowManager();
    if (wm) {
        voerUit("wmctrl", {"-i", "-r", getal(int(slideshow)), "-b", "add,fullscreen"});
        ASSERT_TRUE(
            Hulp::wachtTot([&] { return xprop(slideshow, "_NET_WM_STATE").contains("FULLSCREEN"); }, lang));
    }

    for (bool verder : {false, true}) {
        SCOPED_TRACE(verder ? "the teacher moved on" : "straight back");
        ASSERT_TRUE(geefFocus(slideshow));
        QList<quint32> eronder; // what the slideshow covers before the clip
        for (quint32 ander : taaklijst())
            if (ander != slideshow && boven(slideshow, ander)) eronder.append(ander);
        Paneel::toon(QString());
        PaneelVenster* paneel = Paneel::venster();
        const quint32 id = quint32(paneel->winId());
        ASSERT_TRUE(Hulp::wachtTot([&] { return focus() == id; }, lang)) << "the panel has the keyboard";
        if (verder) ASSERT_TRUE(geefFocus(elders));
        paneel->close();
        ASSERT_TRUE(Hulp::wachtTot([&] { return !paneel->isVisible(); }, lang));
        const quint32 verwacht = verder ? elders : slideshow;
        EXPECT_TRUE(Hulp::wachtTot([&] { return focus() == verwacht; }, lang));
        Hulp::draai(100); // anything the close still had queued
        EXPECT_EQ(focus(), verwacht);
        if (wm && !verder) {
            // In front of the desktop's panel again, as before the clip.
            EXPECT_FALSE(eronder.isEmpty());
            for (quint32 ander : eronder)
                EXPECT_TRUE(Hulp::wachtTot([&] { return boven(slideshow, ander); }, lang)) << ander;
        }
    }
}

// The send panel lies above the ink on a desktop with a window manager too,
// also while the teacher draws elsewhere on the screen.
TEST_F(DesktopApp, TheSendPanelLiesAboveTheInk) {
    start();
    Paneel::toon(QString());
    PaneelVenster* paneel = Paneel::venster();
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return paneel->isVisible() && paneel->windowHandle()->isExposed(); }, lang));
    auto bovenInkt = [&] {
        for (Laag* l : app->lagen())
            if (!boven(quint32(paneel->winId()), quint32(l->winId()))) return false;
        return true;
    };
    EXPECT_TRUE(Hulp::wachtTot(bovenInkt, lang)) << "the ink covers the panel";

    klikKnop("pencil");
    ASSERT_TRUE(wachtOp(Stuk::pen));
    xdotool({"mousemove", "200", "200", "mousedown", "1", "sleep", "0.05", "mousemove", "260", "240", "sleep",
             "0.05", "mouseup", "1"});
    ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }, lang));
    EXPECT_TRUE(Hulp::wachtTot(bovenInkt, lang)) << "drawing brought the ink over the panel";
    paneel->close();
}

// After logging in from the send panel the panel is in front with the
// keyboard, not the slideshow that lay beneath the login window.
TEST(Desktop, AfterTheLoginThePanelHasTheKeyboard) {
    Ander vol("xlogo", {"-title", "Brimvel proef vol", "-geometry", "1920x1080+0+0"});
    QList<quint32> v;
    ASSERT_TRUE(Hulp::wachtTot([&] { return !(v = zoek("^Brimvel proef vol$", true)).isEmpty(); }, lang));
    const quint32 slideshow = v.first();
    ASSERT_TRUE(geefFocus(slideshow));
    if (heeftWindowManager()) voerUit("wmctrl", {"-i", "-r", getal(int(slideshow)), "-b", "add,fullscreen"});

    NepWebsite web;
    Paneel::zetOmgeving({&web, [](const QString&) {}});
    Paneel::toon(QString());
    PaneelVenster* paneel = Paneel::venster();
    const quint32 id = quint32(paneel->winId());
    ASSERT_TRUE(Hulp::wachtTot([&] { return focus() == id; }, lang)) << "the panel has the keyboard";
    paneel->model()->login();
    ASSERT_TRUE(web.daarna);
    {
        // The login window of another process takes the keyboard, and closes once the login is seen.
        Ander login("xlogo", {"-title", "Brimvel proef login", "-geometry", "500x400+700+300"});
        QList<quint32> l;
        ASSERT_TRUE(
            Hulp::wachtTot([&] { return !(l = zoek("^Brimvel proef login$", true)).isEmpty(); }, lang));
        ASSERT_TRUE(geefFocus(l.first()));
    }
    ASSERT_TRUE(Hulp::wachtTot([&] { return zoek("^Brimvel proef login$", true).isEmpty(); }, lang));
    web.daarna();
    EXPECT_TRUE(Hulp::wachtTot([&] { return focus() == id; }, lang)) << "the keyboard is elsewhere";
    EXPECT_TRUE(Hulp::wachtTot([&] { return boven(id, slideshow); }, lang));
    paneel->close();
    Hulp::draai(50);
    Paneel::zetOmgeving({});
}
