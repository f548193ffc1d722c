// The choice of platform forms, and the XDG autostart entry.
#include "platform/browserscripts.h"
#include "platform/openbijinloggen.h"
#include "platform/platform.h"
#include "platform/schermgreep.h"
#include "platform/sneltoetsgreep.h"
#include "platform/systeemvak.h"
#include "platform/xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a whole file as UTF-8; a file that cannot be opened reads as empty, so a missing entry
// fails the content checks instead of stopping the test.
QString lees(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Platform, TheNullOverrideGivesEveryServiceItsNullForm) {
    // The old value is put back at the end so the forced null forms do not leak into other tests;
    // qgetenv gives a null array when the variable was unset, and it is then left unset.
    const QByteArray voor = qgetenv("BRIMVEL_PLATFORM");
    qputenv("BRIMVEL_PLATFORM", "null");
    EXPECT_TRUE(Platform::alleenNull());
    const auto greep = Platform::sneltoetsGreep([](quint32) {});
    EXPECT_FALSE(greep->beschikbaar());
    EXPECT_FALSE(greep->grijp(1, 'p'));
    EXPECT_FALSE(Platform::systeemvak()->beschikbaar());

    const auto inloggen = Platform::openBijInloggen("nl.brimvel.Brimvel");
    EXPECT_FALSE(inloggen->aan());
    QString fout;
    // The null login service refuses to switch on and must say why, yet switching off succeeds
    // with nothing to remove, and a null error pointer is accepted.
    EXPECT_FALSE(inloggen->zet(true, &fout));
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_FALSE(inloggen->aan());
    EXPECT_TRUE(inloggen->zet(false, nullptr));

    const auto scripts = Platform::browserscripts();
    EXPECT_TRUE(scripts->lopend().isEmpty());
    EXPECT_FALSE(scripts->voer("return \"ok\"").tekst);
    EXPECT_FALSE(Platform::schermGreep()->magOpnemen());
    // Unsetting the variable ends the override, so alleenNull reads the environment again at each
    // call.
    qunsetenv("BRIMVEL_PLATFORM");
    EXPECT_FALSE(Platform::alleenNull());
    if (!voor.isNull()) qputenv("BRIMVEL_PLATFORM", voor);
}

TEST(Platform, WithoutAnX11SessionNoKeysAreGrabbed) {
    // On an xcb session real grabs could succeed, so these checks run only elsewhere, where keys,
    // screen and browser scripting must all report nothing.
    if (QGuiApplication::platformName() == "xcb") GTEST_SKIP() << "runs on an X11 session";
    EXPECT_FALSE(Platform::sneltoetsGreep([](quint32) {})->beschikbaar());
    // Nor is the screen read: a clip then asks for permission instead.
    const auto greep = Platform::schermGreep();
    EXPECT_FALSE(greep->magOpnemen());
    // Without screen access the grab is answered as refused, even for a null first argument and an
    // empty second one.
    EXPECT_EQ(greep->grijp(nullptr, {}).uitkomst, SchermGreep::Uitkomst::geweigerd);
    // And no browser on this system can be scripted.
    EXPECT_TRUE(Platform::browserscripts()->lopend().isEmpty());
}

TEST(XdgAutostart, RegisteringWritesAnEntryThatStartsThisProgramAndUnregisteringRemovesIt) {
    QTemporaryDir thuis;
    const QString map = thuis.path() + "/config/autostart"; // made when needed
    XdgAutostart autostart(map, "nl.brimvel.Brimvel",
                           "/home/juf/mijn apps/Brimvel.app/Contents/Linux/brimvel");
    EXPECT_FALSE(autostart.aan());
    // Switching off with no entry present counts as success, so a caller need not check aan first.
    EXPECT_TRUE(autostart.zet(false, nullptr)); // nothing to remove

    QString fout;
    ASSERT_TRUE(autostart.zet(true, &fout)) << fout.toStdString();
    EXPECT_EQ(autostart.pad(), map + "/nl.brimvel.Brimvel.desktop");
    EXPECT_TRUE(autostart.aan());
    const QString entry = lees(autostart.pad());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/home/juf/mijn apps/Brimvel.app/Contents/Linux/brimvel\"\n"));
    // Skipped by the desktop once that program is gone.
    EXPECT_TRUE(entry.contains("\nTryExec=/home/juf/mijn apps/Brimvel.app/Contents/Linux/brimvel\n"));
    // Registering twice is still one entry, and a second object sees it.
    EXPECT_TRUE(autostart.zet(true, nullptr));
    // aan looks only at the entry file in the folder, not at the program path the object was made
    // with, so an object for another path still sees it.
    EXPECT_TRUE(XdgAutostart(map, "nl.brimvel.Brimvel", "/elders").aan());

    ASSERT_TRUE(autostart.zet(false, &fout)) << fout.toStdString();
    EXPECT_FALSE(QFile::exists(autostart.pad()));
    EXPECT_FALSE(autostart.aan());
}

// An entry left by a removed package or a moved application folder starts the running program
// again; one that is off, or already right, is left as it is.
TEST(XdgAutostart, AtStartAnEntryForAnotherProgramStartsThisOne) {
    QTemporaryDir map;
    XdgAutostart autostart(map.path(), "brimvel", "/opt/Brimvel.app/Contents/Linux/brimvel");
    // The Exec line a rewritten entry must carry, quoted as opdracht produces it; it is sought
    // after a newline, so it must start a line.
    const QString hier = "Exec=\"/opt/Brimvel.app/Contents/Linux/brimvel\"\n";
    struct Geval {
        const char* naam;
        QString voor; // the entry found; empty: none
        QString na;   // what it must be after; empty: no entry
        bool herschreven;
    };
    const QString kop = "[Desktop Entry]\nType=Application\nName=Brimvel\n";
    const Geval gevallen[] = {
        {"none", "", "", false},
        {"of the removed package", kop + "Exec=/usr/bin/brimvel\n", "", true},
        {"of this program", kop + hier + "X-Eigen=1\n", kop + hier + "X-Eigen=1\n", false},
        {"switched off", kop + "Exec=/usr/bin/brimvel\nHidden=true\n",
         kop + "Exec=/usr/bin/brimvel\nHidden=true\n", false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        QFile::remove(autostart.pad());
        if (!g.voor.isEmpty()) {
            QFile f(autostart.pad());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(g.voor.toUtf8());
        }
        QString fout;
        // werkBij must succeed even with no entry at all and then must not create one; an entry
        // switched off or already pointing here stays byte for byte, unknown keys included.
        ASSERT_TRUE(autostart.werkBij(&fout)) << fout.toStdString();
        if (g.herschreven) {
            EXPECT_TRUE(lees(autostart.pad()).contains("\n" + hier));
            EXPECT_TRUE(autostart.aan());
        } else if (g.na.isEmpty()) {
            EXPECT_FALSE(QFile::exists(autostart.pad()));
        } else {
            EXPECT_EQ(lees(autostart.pad()), g.na);
        }
    }
}

TEST(XdgAutostart, AnEntryTheDesktopSkipsCountsAsOff) {
    QTemporaryDir map;
    XdgAutostart autostart(map.path(), "brimvel", "/usr/bin/brimvel");
    const QString basis = "[Desktop Entry]\nType=Application\nExec=/usr/bin/brimvel\n";
    const std::pair<QString, bool> gevallen[] = {
        {basis, true},
        {basis + "Hidden = true\n", false},
        {basis + "Hidden=True\n", false},
        {basis + "Hidden=false\n", true},
        {basis + "X-GNOME-Autostart-enabled=false\n", false},
        {basis + "X-GNOME-Autostart-enabled=true\n", true},
        // Keys of another group do not count.
        {basis + "\n[Desktop Action nieuw]\nHidden=true\n", true},
    };
    // The reading tolerates spaces around the equals sign and a capitalised True.
    for (const auto& [tekst, aan] : gevallen) {
        QFile f(autostart.pad());
        // Truncate matters: a shorter case written over a longer one would otherwise keep the tail
        // of the earlier text, such as its Hidden line.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst.toUtf8());
        f.close();
        EXPECT_EQ(autostart.aan(), aan) << tekst.toStdString();
    }
    // Registering again replaces it with one that counts.
    ASSERT_TRUE(autostart.zet(true, nullptr));
    EXPECT_TRUE(autostart.aan());
}

TEST(XdgAutostart, AFailureSaysWhy) {
    // Blocked in ways that hold for every user, root included.
    QTemporaryDir thuis;
    const QString bezet = thuis.path() + "/bezet";
    ASSERT_TRUE(QFile(bezet).open(QIODevice::WriteOnly));
    QString fout;
    // A file where the autostart folder should be.
    EXPECT_FALSE(XdgAutostart(bezet, "brimvel", "/usr/bin/brimvel").zet(true, &fout));
    EXPECT_FALSE(fout.isEmpty());

    // A folder full of things where the entry should be.
    ASSERT_TRUE(QDir().mkpath(thuis.path() + "/autostart/brimvel.desktop/iets"));
    fout.clear();
    XdgAutostart autostart(thuis.path() + "/autostart", "brimvel", "/usr/bin/brimvel");
    EXPECT_FALSE(autostart.zet(false, &fout));
    EXPECT_FALSE(fout.isEmpty());
    fout.clear();
    EXPECT_FALSE(autostart.zet(true, &fout));
    EXPECT_FALSE(fout.isEmpty());
}

TEST(XdgAutostart, ExecQuotesThePathSoItRunsAsItIs) {
    const std::pair<const char*, const char*> gevallen[] = {
        {"/usr/bin/brimvel", R"("/usr/bin/brimvel")"},
        {"/home/juf/mijn apps/brimvel", R"("/home/juf/mijn apps/brimvel")"},
        {R"(/tmp/a"b)", R"("/tmp/a\\"b")"},
        {"/tmp/$HOME`x`", R"("/tmp/\\$HOME\\`x\\`")"},
        {R"(/tmp/a\b)", R"("/tmp/a\\\\b")"},
        {"/tmp/100%u", R"("/tmp/100%%u")"},
        {"/tmp/a\nb", R"("/tmp/a\nb")"},
    };
    // Two layers of escaping: inside the quotes each quote, backquote, dollar and backslash gets a
    // backslash, then the value is written as a desktop string, which doubles each backslash and
    // writes a newline as backslash and n; a percent is doubled. For example a"b becomes a\"b and
    // then a\\"b.
    for (const auto& [pad, exec] : gevallen)
        EXPECT_EQ(XdgAutostart::opdracht(QString::fromUtf8(pad)), QString::fromUtf8(exec)) << pad;
}

// Whether a web page has a browser to open in, as the board button asks before it opens one.
TEST(Platform, ABrowserIsFoundByTheEnvironmentOrOnThePath) {
    // One empty folder and one holding an executable shell script named after a browser serve in
    // turn as the whole PATH.
    QTemporaryDir leeg, metBrowser;
    QFile firefox(metBrowser.filePath("firefox"));
    ASSERT_TRUE(firefox.open(QIODevice::WriteOnly));
    firefox.write("#!/bin/sh\n");
    firefox.close();
    firefox.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    // All three variables are saved because the cases overwrite them for the whole process, and
    // are restored after the loop; an empty saved value comes back unset.
    const QByteArray pad = qgetenv("PATH"), browser = qgetenv("BROWSER"),
                     standaard = qgetenv("DEFAULT_BROWSER");
    struct Geval {
        const char* naam;
        QString pad;
        const char* browser;
        bool gevonden;
    };
    // The $BROWSER case keeps the empty folder as PATH, so a set BROWSER counts even though no
    // such program is on the path.
    const Geval gevallen[] = {
        {"nothing at all", leeg.path(), "", false},
        {"$BROWSER", leeg.path(), "firefox", true},
        {"a browser on the path", metBrowser.path(), "", true},
    };
    qunsetenv("DEFAULT_BROWSER");
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        qputenv("PATH", g.pad.toUtf8());
        qputenv("BROWSER", g.browser);
        EXPECT_EQ(Platform::heeftBrowser(), g.gevonden);
    }
    qputenv("PATH", pad);
    for (const auto& [naam, waarde] :
         {std::pair{"BROWSER", browser}, std::pair{"DEFAULT_BROWSER", standaard}}) {
        if (waarde.isEmpty())
            qunsetenv(naam);
        else
            qputenv(naam, waarde);
    }
}
