// The swap script, as text and run for real by /bin/sh.
#include "bundels.h"
#include "support/hulp.h"
#include "update/handtekening.h"
#include "update/wissel.h"
#include "update/wisselscript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Bundels;

// The expected strings show the quoting rule: the whole text goes inside single quotes, and each
// embedded single quote becomes '\'' (close, escaped quote, reopen). Inside single quotes, $(...),
// backticks, double quotes and newlines stay literal, and the empty string still yields one word,
// ''.
TEST(Wisselscript, QuotesEveryPathAsOneWord) {
    EXPECT_EQ(Wisselscript::aanhalen("/a b/Juf's map"), "'/a b/Juf'\\''s map'");
    EXPECT_EQ(Wisselscript::aanhalen("$(rm -rf ~)`x`\"\n"), "'$(rm -rf ~)`x`\"\n'");
    EXPECT_EQ(Wisselscript::aanhalen(""), "''");

    const QString h = "/home/juf/Juf's map/Brimvel.app";
    EXPECT_EQ(Wisselscript::maak(4242, h, h + ".nieuw", h + "/Contents/Linux/brimvel-haal",
                                 h + "/Contents/Linux/brimvel"),
              "while kill -0 4242 2>/dev/null; do sleep 0.5; done\n"
              "'/home/juf/Juf'\\''s map/Brimvel.app/Contents/Linux/brimvel-haal' --wissel "
              "'/home/juf/Juf'\\''s map/Brimvel.app.nieuw' '/home/juf/Juf'\\''s map/Brimvel.app' && "
              "rm -rf '/home/juf/Juf'\\''s map/Brimvel.app.nieuw'\n"
              "'/home/juf/Juf'\\''s map/Brimvel.app/Contents/Linux/brimvel' >/dev/null 2>&1 </dev/null &");
}

namespace {

// An application folder whose program writes where it was started from into `spoor`.
void maakMet(const QString& map, const QString& versie, const QString& spoor) {
    // Both folders get a program that copies its own folder's Info.plist into the same `spoor`
    // file, so the version found there afterwards tells which folder was started.
    maak(map, {.versie = versie,
               .programma = ("#!/bin/sh\ncat \"$(dirname \"$0\")/../Info.plist\" > " +
                             Wisselscript::aanhalen(spoor) + "\n")
                                .toUtf8()});
}

struct Proef {
    QTemporaryDir tmp;
    QString h = tmp.path() + "/Juf's map met spatie/Brimvel.app";
    QString n = h + ".nieuw";
    QString spoor = tmp.path() + "/gestart.txt";
    QByteArray oud;

    Proef() {
        maakMet(h, "1.4.2", spoor);
        maakMet(n, "1.5.0", spoor);
        // The signature content of the old folder before any swap, kept as the baseline that a
        // failed swap must leave unchanged.
        oud = *Handtekening::inhoud(h);
    }
    QString script(qint64 pid) const {
        return Wisselscript::maak(pid, h, n, BRIMVEL_HAAL, h + "/Contents/Linux/brimvel");
    }
    // True only when the shell exits by itself within 20 seconds; a crash or a timeout counts as
    // failure.
    bool draai(qint64 pid) {
        QProcess sh;
        sh.start("/bin/sh", {"-c", script(pid)});
        return sh.waitForFinished(20'000) && sh.exitStatus() == QProcess::NormalExit;
    }
    bool gestartMet(const char* versie) {
        return Hulp::wachtTot(
            [&] { return lees(spoor).contains(QByteArray("<string>") + versie + "</string>"); }, 10'000);
    }
};

} // namespace

TEST(Wisselscript, WaitsForTheProcessThenSwapsAndStartsTheNewVersion) {
    Proef w;
    const QByteArray nieuw = *Handtekening::inhoud(w.n);
    QProcess oudeApp;
    oudeApp.start("sleep", {"30"});
    ASSERT_TRUE(oudeApp.waitForStarted());

    QProcess sh;
    sh.start("/bin/sh", {"-c", w.script(oudeApp.processId())});
    // The script checks the pid every 0.5 s, so after 1.5 s it has had several chances to move on
    // too early.
    Hulp::draai(1500);
    // Still waiting: nothing swapped yet.
    EXPECT_EQ(sh.state(), QProcess::Running);
    EXPECT_EQ(Handtekening::inhoud(w.h), w.oud);

    // Only once the old process has ended does `kill -0` fail and the loop end, which lets the
    // swap run.
    oudeApp.kill();
    oudeApp.waitForFinished();
    ASSERT_TRUE(sh.waitForFinished(10'000));
    EXPECT_EQ(Handtekening::inhoud(w.h), nieuw);
    EXPECT_TRUE(Handtekening::klopt(w.h, sleutels().publiek));
    // After a successful swap the `&&` in the script removes the new folder.
    EXPECT_FALSE(QFileInfo::exists(w.n));
    EXPECT_TRUE(w.gestartMet("1.5.0"));
}

TEST(Wisselscript, ASwapThatCannotBeDoneChangesNothingAndStartsTheOldVersion) {
    struct Geval {
        const char* naam;
        std::function<void(Proef&)> voor;
    };
    // Declared outside the cases because the second lambda captures it by reference; the lock must
    // outlive `voor` and last through `draai`.
    std::unique_ptr<Wissel::Slot> ander;
    const Geval gevallen[] = {
        {"the new folder is gone", [](Proef& w) { QDir(w.n).removeRecursively(); }},
        // Another Brimvel still runs from the folder.
        {"the folder is in use",
         [&](Proef& w) {
             ander = std::make_unique<Wissel::Slot>(w.h);
             ASSERT_TRUE(ander->deel());
         }},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Proef w;
        g.voor(w);
        // A pid above Linux's pid_max, so `kill -0` fails at once and the script skips the wait.
        ASSERT_TRUE(w.draai(999'999'999));
        EXPECT_EQ(Handtekening::inhoud(w.h), w.oud);
        EXPECT_TRUE(Handtekening::klopt(w.h, sleutels().publiek));
        EXPECT_TRUE(w.gestartMet("1.4.2"));
        // Releases the lock so the next case starts with the folder free.
        ander.reset();
    }
}
