// brimvel-haal, the updater's fetch helper, as Brimvel calls it: exit codes, the file, the reason.
#include "bundels.h"
#include "stil.h"
#include "support/hulp.h"
#include "support/proefsite.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct Uitvoer {
    int code = -1;
    QStringList fouten; // the lines on stderr
};

Uitvoer haal(const QStringList& argumenten) {
    QProcess p;
    p.start(BRIMVEL_HAAL, argumenten);
    if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts)};
}

// The state letter of a process in /proc ('Z' for one that ended and was not reaped), or 0 when it
// is gone.
char staat(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray regel = stat.readAll();
    const qsizetype haakje = regel.lastIndexOf(')');
    return haakje < 0 || haakje + 2 >= regel.size() ? 0 : regel[haakje + 2];
}

} // namespace

TEST(Haal, AnAnswerGoesIntoTheFileAndOnlyNoAnswerOrAnUnwritableFileFails) {
    ProefsiteProces site;
    ASSERT_TRUE(site.draait());
    QTemporaryDir tmp;
    const QString bestand = tmp.path() + "/uit";
    const QByteArray oud(100'000, 'x'); // longer than every answer: the file is truncated
    const struct {
        const char* naam;
        QString url;
        QString bestand;
        int code;
        QByteArray inhoud; // for code 0: the file's content, empty for the large answer
        QString reden;     // for code 1: part of the reason
    } gevallen[] = {
        {"an answer streamed in pieces",
         site.origin() + "/proef/groot?bytes=3000000&stroom=1",
         bestand,
         0,
         {},
         {}},
        {"an HTTP error with its body",
         site.origin() + "/downloads/brimvel.json",
         bestand,
         0,
         "Fout 404\n",
         {}},
        {"no website", "http://127.0.0.1:1/", bestand, 1, {}, "refused"},
        {"a file that cannot be made",
         site.origin() + "/proef/lijst",
         tmp.path() + "/geen/uit",
         1,
         {},
         tmp.path() + "/geen/uit"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        Bundels::schrijf(bestand, oud);
        const Uitvoer uit = haal({"--wachttijd", "10000", g.url, g.bestand});
        EXPECT_EQ(uit.code, g.code);
        if (g.code == 0) {
            EXPECT_TRUE(uit.fouten.isEmpty()) << uit.fouten.join('\n').toStdString();
            const QByteArray gekregen = Bundels::lees(bestand);
            if (g.inhoud.isEmpty()) {
                EXPECT_EQ(gekregen.size(), 3'000'000);
                EXPECT_TRUE(gekregen.startsWith("{\"tekst\":\"AAA"));
            } else {
                EXPECT_EQ(gekregen, g.inhoud);
            }
        } else {
            // The reason, on one line.
            ASSERT_EQ(uit.fouten.size(), 1) << uit.fouten.join('\n').toStdString();
            EXPECT_TRUE(uit.fouten[0].contains(g.reden)) << uit.fouten[0].toStdString();
        }
    }
    EXPECT_EQ(site.teller("/proef/lijst"), 0); // no file, no request
}

TEST(Haal, AWrongCallEndsWithCodeTwoAndFetchesNothing) {
    ProefsiteProces site;
    ASSERT_TRUE(site.draait());
    QTemporaryDir tmp;
    const QString url = site.origin() + "/proef/lijst", bestand = tmp.path() + "/uit";
    const QStringList gevallen[] = {
        {},
        {url, bestand},
        {"--wachttijd", "10000", url},
        {"--wachttijd", "10000", url, bestand, bestand},
        {"--wachttijd", "tien", url, bestand},
        {"--wachttijd", "0", url, bestand},
        {"--wachttijd", "10000", "--anders", url, bestand},
        {"--wachttijd", "10000", "file:///etc/hostname", bestand},
        {"--wachttijd", "10000", "http://", bestand},
    };
    for (const QStringList& argumenten : gevallen) {
        SCOPED_TRACE(argumenten.join(' ').toStdString());
        EXPECT_EQ(haal(argumenten).code, 2);
    }
    EXPECT_EQ(site.teller("/proef/lijst"), 0);
    EXPECT_FALSE(QFileInfo::exists(bestand));
}

TEST(Haal, ItEndsWithTheProgramThatStartedIt) {
    StilleSite stil;
    ASSERT_FALSE(stil.origin().isEmpty());
    QTemporaryDir tmp;
    const QString bestand = tmp.path() + "/uit";
    // A shell stands in for Brimvel: it starts the helper against a website that never answers.
    QProcess ouder;
    ouder.start("/bin/sh", {"-c", "\"$0\" --wachttijd 600000 \"$1\" \"$2\" & echo $!; wait", BRIMVEL_HAAL,
                            stil.origin() + "/downloads/brimvel.json", bestand});
    ASSERT_TRUE(Hulp::wachtTot([&] { return ouder.canReadLine(); }, 10'000));
    const qint64 pid = ouder.readLine().trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    // The file is opened once the helper is on its way.
    ASSERT_TRUE(Hulp::wachtTot([&] { return QFileInfo::exists(bestand); }, 10'000));
    ASSERT_NE(staat(pid), 0);
    ASSERT_NE(staat(pid), 'Z');

    ouder.kill();
    ouder.waitForFinished();
    const bool weg = Hulp::wachtTot([&] { return staat(pid) == 0 || staat(pid) == 'Z'; }, 10'000);
    if (!weg) kill(pid_t(pid), SIGKILL);
    EXPECT_TRUE(weg) << "brimvel-haal fetches on after Brimvel ended";
}
