// A teacher's whole lesson with the installed Brimvel, driven from outside as a
// person would: keys, the pointer, the tray icon's menu, the toolbar's grip and
// a phone that approves the login on the stand-in website.
#include "basis/taal.h"
#include "support/hulp.h"
#include "support/proefsite.h"
#include "support/x11.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace X11;

namespace {

// What a program prints, with the event loop turning while it runs.
QString uitvoer(const QString& programma, const QStringList& argumenten) {
    QProcess p;
    p.start(programma, argumenten);
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The visible windows whose name matches `naam`, with their place on screen.
QList<QRect> vensters(const QString& naam) {
    QList<QRect> uit;
    for (const QString& id :
         uitvoer("xdotool", {"search", "--onlyvisible", "--name", naam}).split('\n', Qt::SkipEmptyParts)) {
        QHash<QString, int> g;
        for (const QString& regel : uitvoer("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
            const QStringList kv = regel.split('=');
            if (kv.size() == 2) g.insert(kv[0], kv[1].toInt());
        }
        uit << QRect(g.value("X"), g.value("Y"), g.value("WIDTH"), g.value("HEIGHT"));
    }
    return uit;
}

bool zichtbaar(const QString& naam, bool ja = true, int ms = 15000) {
    return Hulp::wachtTot([&] { return vensters(naam).isEmpty() != ja; }, ms);
}

// Pixels of the pen's first colour in the area where the teacher draws.
int inkt() {
    const QRect vak(250, 250, 400, 250);
    const QImage beeld = QGuiApplication::primaryScreen()
                             ->grabWindow(0, vak.x(), vak.y(), vak.width(), vak.height())
                             .toImage();
    int n = 0;
    for (int y = 0; y < beeld.height(); ++y)
        for (int x = 0; x < beeld.width(); ++x) {
            const QColor c = beeld.pixelColor(x, y);
            if (qAbs(c.red() - 214) + qAbs(c.green() - 58) + qAbs(c.blue() - 111) < 60) ++n;
        }
    return n;
}

// A picture of the whole screen, kept where the lesson's pictures go (if anywhere).
void foto(const QString& naam) {
    const QString map = qEnvironmentVariable("BRIMVEL_LES_FOTOS");
    if (map.isEmpty()) return;
    QDir().mkpath(map);
    Hulp::draai(300); // let the compositor catch up
    QGuiApplication::primaryScreen()->grabWindow(0).save(map + "/" + naam + ".png");
}

struct Les : ::testing::Test {
    QString programma = qEnvironmentVariable("BRIMVEL_GEINSTALLEERD");
    ProefsiteProces site;
    QProcess brimvel;

    void TearDown() override {
        if (brimvel.state() != QProcess::NotRunning) {
            brimvel.kill();
            brimvel.waitForFinished(5000);
        }
    }

    // The tray host's icon: the only one in the panel.
    QPoint icoon() const {
        const QList<QRect> paneel = vensters("^panel$");
        return paneel.isEmpty() ? QPoint() : paneel.first().center();
    }
    // Opens the menu from the tray icon (or with a right click at `plek`) and
    // chooses the entry `nr` (1: the first) with the keyboard.
    void kiesUitMenu(int nr, std::optional<QPoint> plek = {}) {
        const QPoint p = plek.value_or(icoon());
        ASSERT_TRUE(xdotool({"mousemove", getal(p.x()), getal(p.y()), "click", "3"}));
        ASSERT_TRUE(zichtbaar("^Brimvel menu$"));
        QStringList toetsen{"key", "--delay", "80"};
        for (int i = 0; i < nr; ++i)
            toetsen << "Down";
        ASSERT_TRUE(xdotool(toetsen << "Return"));
        ASSERT_TRUE(zichtbaar("^Brimvel menu$", false));
    }
    QString autostart() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               "/autostart/brimvel.desktop";
    }
};

} // namespace

TEST_F(Les, ATeacherTeachesAWholeLessonWithTheInstalledBrimvel) {
    if (programma.isEmpty()) GTEST_SKIP() << "BRIMVEL_GEINSTALLEERD names no installed brimvel";
    ASSERT_TRUE(site.draait());
    // A fresh account whose Brimvel talks to the stand-in website, in English.
    const QString instellingen =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Brimvel/Brimvel.conf";
    QDir().mkpath(QFileInfo(instellingen).path());
    QFile f(instellingen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[General]\ntaal=en\nsite=" + site.origin() + "\n").toUtf8());
    f.close();

    // Start: the toolbar, the tray icon and the start-up notice.
    xdotool({"mousemove", "100", "600"});
    brimvel.setProcessChannelMode(QProcess::ForwardedChannels);
    brimvel.start(programma, {});
    ASSERT_TRUE(brimvel.waitForStarted(10000));
    ASSERT_TRUE(zichtbaar("^Brimvel balk$", true, 60000));
    ASSERT_TRUE(Hulp::wachtTot([&] { return !icoon().isNull(); }, 30000));
    foto("1-start");

    // Draw with the pen, take it back and bring it again.
    toets("ctrl+alt+p");
    Hulp::draai(300);
    sleep({{300, 300}, {380, 340}, {460, 380}, {560, 420}, {600, 430}});
    ASSERT_TRUE(Hulp::wachtTot([] { return inkt() > 100; }, 10000)) << "the stroke shows";
    foto("2-tekenen");
    toets("ctrl+alt+z");
    EXPECT_TRUE(Hulp::wachtTot([] { return inkt() == 0; }, 10000)) << "undo takes it away";
    toets("ctrl+alt+y");
    EXPECT_TRUE(Hulp::wachtTot([] { return inkt() > 100; }, 10000)) << "redo brings it back";

    // Hide and show: toolbar and ink go, and come back unchanged.
    toets("ctrl+alt+b");
    EXPECT_TRUE(zichtbaar("^Brimvel balk$", false));
    EXPECT_TRUE(Hulp::wachtTot([] { return inkt() == 0; }, 10000));
    toets("ctrl+alt+b");
    EXPECT_TRUE(zichtbaar("^Brimvel balk$"));
    EXPECT_TRUE(Hulp::wachtTot([] { return inkt() > 100; }, 10000));
    // Back to pointing: clicks reach the desktop again.
    toets("ctrl+alt+w");
    Hulp::draai(500);

    // Log in through the phone approval, opened from the menu.
    kiesUitMenu(4);
    const QString loginTitel = QRegularExpression::escape(Taal::tekst("en", "loginKop") + " · Brimvel");
    ASSERT_TRUE(zichtbaar("^" + loginTitel + "$", true, 60000));
    QStringList codes;
    ASSERT_TRUE(Hulp::wachtTot([&] { return !(codes = site.openCodes()).isEmpty(); }, 60000))
        << "the login window shows a code";
    // For the picture: the page's code drawn, not only the window.
    const QList<QRect> login = vensters("^" + loginTitel + "$");
    if (!login.isEmpty())
        Hulp::wachtTot(
            [&] {
                const QRect r = login.first().adjusted(0, 60, 0, 0);
                const QImage b = QGuiApplication::primaryScreen()
                                     ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                                     .toImage();
                int donker = 0;
                for (int y = 0; y < b.height(); y += 4)
                    for (int x = 0; x < b.width(); x += 4)
                        donker += qGray(b.pixel(x, y)) < 128;
                return donker > 50;
            },
            20000);
    foto("3-inloggen");
    ASSERT_TRUE(site.keurGoed(codes.last()));
    EXPECT_TRUE(zichtbaar("^" + loginTitel + "$", false, 30000)) << "the window closes once logged in";

    // Clip a box of the screen and send it to the class as a whiteboard task,
    // from the keyboard: the panel opens with the keyboard in the instruction.
    const int vragen = site.teller("/api/leerkracht/extensie");
    toets("ctrl+alt+k");
    Hulp::draai(300);
    sleep({{300, 200}, {500, 300}, {700, 450}});
    const QString paneel =
        "^" + QRegularExpression::escape(Taal::tekst("en", "omcirkeld") + " · Brimvel") + "$";
    ASSERT_TRUE(zichtbaar(paneel, true, 30000)) << "the send panel opens";
    // Loaded once the classes are in and the panel has taken its full size.
    ASSERT_TRUE(Hulp::wachtTot([&] { return site.teller("/api/leerkracht/extensie") > vragen; }, 30000));
    QRect vorige;
    ASSERT_TRUE(Hulp::wachtTot(
        [&] {
            const QList<QRect> v = vensters(paneel);
            const QRect nu = v.isEmpty() ? QRect() : v.first();
            return std::exchange(vorige, nu) == nu && nu.isValid();
        },
        15000));
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "Wat zie je hier?"}));
    foto("4-knippen");
    ASSERT_TRUE(
        xdotool({"key", "--delay", "100", "Tab", "Tab", "space"})); // past the class, to the first card
    QJsonArray ontvangen;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return !(ontvangen = site.lijst("/proef/klas/k2.json")).isEmpty(); }, 30000))
        << "the class that is open gets the clip";
    const QJsonObject knipsel = ontvangen.last().toObject();
    EXPECT_EQ(knipsel.value("soort"), "wisbordje");
    EXPECT_EQ(knipsel.value("aanwijzing"), "Wat zie je hier?");
    EXPECT_GT(knipsel.value("beeldLengte").toInt(), 1000);
    EXPECT_TRUE(zichtbaar(paneel, false)) << "the panel closes once sent";

    // Check for updates: an installed package has no application folder to
    // swap, so the updater tells the teacher there is nothing newer.
    // A notice is named by what it says.
    const QString geen = "^" + QRegularExpression::escape(Taal::tekst("en", "updateGeen")) + "$";
    kiesUitMenu(6);
    EXPECT_TRUE(zichtbaar(geen)) << "the check tells its outcome";
    foto("5-bijwerken");
    EXPECT_EQ(brimvel.state(), QProcess::Running);

    // Open at login, on from the tray and off from the toolbar's grip.
    kiesUitMenu(5);
    ASSERT_TRUE(Hulp::wachtTot([&] { return QFile::exists(autostart()); }));
    QFile entry(autostart());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains("\nExec=\"" + programma + "\"\n"));
    const QList<QRect> balk = vensters("^Brimvel balk$");
    ASSERT_FALSE(balk.isEmpty());
    const QPoint greep(balk.first().left() + 17, balk.first().center().y());
    kiesUitMenu(5, greep);
    EXPECT_TRUE(Hulp::wachtTot([&] { return !QFile::exists(autostart()); }));

    // Quit from the menu, with its key.
    const QPoint p = icoon();
    ASSERT_TRUE(xdotool({"mousemove", getal(p.x()), getal(p.y()), "click", "3"}));
    ASSERT_TRUE(zichtbaar("^Brimvel menu$"));
    foto("6-menu");
    toets("ctrl+q");
    ASSERT_TRUE(Hulp::wachtTot([&] { return brimvel.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(brimvel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(brimvel.exitCode(), 0);
}
