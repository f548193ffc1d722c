// The swap script, as text and run for real by /bin/sh.
#include "bundels.h"
#include "support/hulp.h"
#include "update/handtekening.h"
#include "update/wisselscript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Bundels;

TEST(Wisselscript, QuotesEveryPathAsOneWord) {
    EXPECT_EQ(Wisselscript::aanhalen("/a b/Juf's map"), "'/a b/Juf'\\''s map'");
    EXPECT_EQ(Wisselscript::aanhalen("$(rm -rf ~)`x`\"\n"), "'$(rm -rf ~)`x`\"\n'");
    EXPECT_EQ(Wisselscript::aanhalen(""), "''");

    const QString h = "/home/juf/Juf's map/Brimvel.app";
    EXPECT_EQ(
        Wisselscript::maak(4242, h, "/c/1.5.0/Brimvel.app", h + "/Contents/Linux/brimvel"),
        "while kill -0 4242 2>/dev/null; do sleep 0.5; done\n"
        "rm -rf '/home/juf/Juf'\\''s map/Brimvel.app'.oud\n"
        "mv '/home/juf/Juf'\\''s map/Brimvel.app' '/home/juf/Juf'\\''s map/Brimvel.app'.oud && "
        "{ cp -a '/c/1.5.0/Brimvel.app' '/home/juf/Juf'\\''s map/Brimvel.app' || "
        "{ rm -rf '/home/juf/Juf'\\''s map/Brimvel.app'; "
        "mv '/home/juf/Juf'\\''s map/Brimvel.app'.oud '/home/juf/Juf'\\''s map/Brimvel.app'; false; }; } && "
        "rm -rf '/home/juf/Juf'\\''s map/Brimvel.app'.oud\n"
        "'/home/juf/Juf'\\''s map/Brimvel.app/Contents/Linux/brimvel' >/dev/null 2>&1 </dev/null &");
}

namespace {

// An application folder whose program writes where it was started from into `spoor`.
void maakMet(const QString& map, const QString& versie, const QString& spoor) {
    maak(map, {.versie = versie,
               .programma = ("#!/bin/sh\ncat \"$(dirname \"$0\")/../Info.plist\" > " +
                             Wisselscript::aanhalen(spoor) + "\n")
                                .toUtf8()});
}

struct Wissel {
    QTemporaryDir tmp;
    QString h = tmp.path() + "/Juf's map met spatie/Brimvel.app";
    QString n = tmp.path() + "/cache/1.5.0/Brimvel.app";
    QString spoor = tmp.path() + "/gestart.txt";
    QByteArray oud;

    Wissel() {
        maakMet(h, "1.4.2", spoor);
        maakMet(n, "1.5.0", spoor);
        oud = *Handtekening::inhoud(h);
    }
    // Runs the script as the updater starts it, with `pad` before the PATH.
    bool draai(qint64 pid, const QString& pad = {}) {
        QProcess sh;
        if (!pad.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PATH", pad + ":" + env.value("PATH"));
            sh.setProcessEnvironment(env);
        }
        sh.start("/bin/sh", {"-c", Wisselscript::maak(pid, h, n, h + "/Contents/Linux/brimvel")});
        return sh.waitForFinished(20'000) && sh.exitStatus() == QProcess::NormalExit;
    }
    bool gestartMet(const char* versie) {
        return Hulp::wachtTot(
            [&] { return lees(spoor).contains(QByteArray("<string>") + versie + "</string>"); }, 10'000);
    }
};

} // namespace

TEST(Wisselscript, WaitsForTheProcessThenSwapsAndStartsTheNewVersion) {
    Wissel w;
    QProcess oudeApp;
    oudeApp.start("sleep", {"30"});
    ASSERT_TRUE(oudeApp.waitForStarted());

    QProcess sh;
    sh.start("/bin/sh",
             {"-c", Wisselscript::maak(oudeApp.processId(), w.h, w.n, w.h + "/Contents/Linux/brimvel")});
    Hulp::draai(1500);
    // Still waiting: nothing swapped yet.
    EXPECT_EQ(sh.state(), QProcess::Running);
    EXPECT_EQ(Handtekening::inhoud(w.h), w.oud);

    oudeApp.kill();
    oudeApp.waitForFinished();
    ASSERT_TRUE(sh.waitForFinished(10'000));
    EXPECT_EQ(Handtekening::inhoud(w.h), Handtekening::inhoud(w.n));
    EXPECT_TRUE(Handtekening::klopt(w.h, sleutels().publiek));
    EXPECT_FALSE(QFileInfo::exists(w.h + ".oud"));
    EXPECT_TRUE(w.gestartMet("1.5.0"));
}

TEST(Wisselscript, AFailedCopyPutsTheOldFolderBackExactly) {
    // A copy that stops half-way: it leaves part of the new folder behind and fails.
    struct Geval {
        const char* naam;
        QByteArray cp;
    };
    const Geval gevallen[] = {
        {"partial copy",
         "#!/bin/sh\nmkdir -p \"$3/Contents\" && echo half > \"$3/Contents/Info.plist\"\nexit 1\n"},
        {"copy that writes nothing", "#!/bin/sh\nexit 1\n"},
    };
    for (const Geval& g : gevallen) {
        Wissel w;
        const QString nep = w.tmp.path() + "/nep";
        schrijf(nep + "/cp", g.cp);
        QFile::setPermissions(nep + "/cp", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(w.draai(999'999'999, nep)) << g.naam;
        EXPECT_EQ(Handtekening::inhoud(w.h), w.oud) << g.naam;
        EXPECT_TRUE(Handtekening::klopt(w.h, sleutels().publiek)) << g.naam;
        EXPECT_FALSE(QFileInfo::exists(w.h + ".oud")) << g.naam;
        // The old version starts again.
        EXPECT_TRUE(w.gestartMet("1.4.2")) << g.naam;
    }
}

TEST(Wisselscript, AStaleBackupGoesAndAVanishedNewVersionLeavesTheOldOne) {
    Wissel w;
    // A backup left by an earlier attempt would make the rename put the folder inside it.
    QDir(w.h + ".oud").mkpath("Contents/blokkade/iets");
    QDir(w.tmp.path() + "/cache").removeRecursively();
    ASSERT_TRUE(w.draai(999'999'999));
    // The copy failed (nothing to copy): the old folder is back, nothing lost.
    EXPECT_EQ(Handtekening::inhoud(w.h), w.oud);
    EXPECT_FALSE(QFileInfo::exists(w.h + ".oud"));
    EXPECT_TRUE(w.gestartMet("1.4.2"));
}
