#include "basis/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString lees() {
    QFile f(Log::pad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(QFileInfo(Log::pad()).path()).removeRecursively(); }
    void TearDown() override {
        QFile::setPermissions(QFileInfo(Log::pad()).path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

TEST_F(LogTest, AppendsTimestampedLinesAndCreatesTheFolder) {
    EXPECT_TRUE(Log::pad().endsWith("/Brimvel/log.txt"));
    Log::schrijf("Sneltoets 6 is al in gebruik");
    Log::schrijf("twee\nregels");
    Log::schrijf("");
    const QStringList regels = lees().split('\n');
    ASSERT_EQ(regels.size(), 5) << lees().toStdString(); // four lines and the final line feed
    const QRegularExpression stempel("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ  ");
    EXPECT_TRUE(stempel.match(regels[0]).hasMatch());
    EXPECT_TRUE(regels[0].endsWith("Z  Sneltoets 6 is al in gebruik"));
    EXPECT_TRUE(regels[1].endsWith("Z  twee"));
    EXPECT_EQ(regels[2], "regels"); // no timestamp of its own
    EXPECT_TRUE(stempel.match(regels[3]).hasMatch());
    EXPECT_EQ(regels[3].size(), 22);
    EXPECT_EQ(regels[4], "");
}

TEST_F(LogTest, AReadOnlyLogFolderLosesTheLineAndKeepsWhatWasThere) {
    Log::schrijf("eerst");
    const QString voor = lees();
    const auto lezen = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto openen = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(Log::pad(), lezen);
    QFile::setPermissions(QFileInfo(Log::pad()).path(), lezen | openen);

    if (geteuid() != 0) {
        Log::schrijf("daarna"); // returns normally
    } else {
        // Root may write anywhere: write as an ordinary user, who can reach the
        // folder but not change it.
        for (QString map = QFileInfo(Log::pad()).path(); map != "/"; map = QFileInfo(map).path())
            if (QFileInfo(map).ownerId() == 0 && !QFileInfo(map).permission(QFileDevice::ExeOther))
                QFile::setPermissions(map, QFile::permissions(map) | openen);
        const pid_t kind = fork();
        if (kind == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            Log::schrijf("daarna");
            _exit(0);
        }
        int status = -1;
        waitpid(kind, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(lees(), voor);
}

TEST_F(LogTest, AFolderThatCannotBeMadeLosesTheLine) {
    // A file where the folder should be: nothing can be created, nothing fails.
    QDir().mkpath(QFileInfo(QFileInfo(Log::pad()).path()).path());
    QFile blokkade(QFileInfo(Log::pad()).path());
    ASSERT_TRUE(blokkade.open(QIODevice::WriteOnly));
    blokkade.close();
    Log::schrijf("verloren");
    EXPECT_FALSE(QFileInfo(Log::pad()).exists());
    QFile::remove(blokkade.fileName());
}

namespace {
// The messages of the log, without their timestamps.
QStringList berichten(const QString& tekst) {
    QStringList uit;
    for (const QString& r : tekst.split('\n', Qt::SkipEmptyParts))
        uit.append(r.section("  ", 1));
    return uit;
}
} // namespace

TEST_F(LogTest, ARepeatedLineIsWrittenOnceWithItsCount) {
    struct Geval {
        QStringList in;
        QStringList uit;
    };
    QStringList poll(420, "API inloggen: de website antwoordt niet");
    const Geval gevallen[] = {
        {poll + QStringList{"Webproces: opnieuw gestart"},
         {poll.first(), "… 420 times", "Webproces: opnieuw gestart"}},
        {{"a", "a", "b", "a", "c"}, {"a", "… 2 times", "b", "a", "c"}},
        {{"a", "b", "a", "b"}, {"a", "b", "a", "b"}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.in.first().toStdString());
        QFile::remove(Log::pad());
        Log::schrijf("begin"); // not a repeat of the case before
        for (const QString& b : g.in)
            Log::schrijf(b);
        EXPECT_EQ(berichten(lees()), QStringList{"begin"} + g.uit);
    }

    // A log removed while a line repeats starts again with that line.
    Log::schrijf("herhaald");
    QFile::remove(Log::pad());
    Log::schrijf("herhaald");
    EXPECT_EQ(berichten(lees()), QStringList{"herhaald"});

    // Another process (the web process) writes between: the line is no repeat of what stands
    // above it, and the count says which line it counts.
    Log::schrijf("herhaald");
    QFile ander(Log::pad());
    ASSERT_TRUE(ander.open(QIODevice::Append));
    ander.write("2026-12-17T10:00:00Z  van het webproces\n");
    ander.close();
    Log::schrijf("herhaald");
    EXPECT_EQ(berichten(lees()),
              (QStringList{"herhaald", "van het webproces", "… 2 times: herhaald", "herhaald"}));
}

TEST_F(LogTest, TheLogIsKeptToItsBoundWithOneLogBefore) {
    // Distinct lines of about 1 kB, three bounds' worth.
    const QString vulling(1000, u'x');
    const int aantal = int(3 * Log::grens / 1000);
    for (int i = 0; i < aantal; ++i)
        Log::schrijf(QString::number(i) + " " + vulling);
    Log::schrijf("laatste");

    EXPECT_LE(QFileInfo(Log::pad()).size(), Log::grens);
    EXPECT_LE(QFileInfo(Log::vorigePad()).size(), Log::grens);
    EXPECT_GT(QFileInfo(Log::vorigePad()).size(), Log::grens - 2000); // filled before it was moved
    EXPECT_EQ(QDir(QFileInfo(Log::pad()).path()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(lees().endsWith("Z  laatste\n"));
    // Nothing is lost between the two: the old one ends where the new one begins.
    QFile vorige(Log::vorigePad());
    ASSERT_TRUE(vorige.open(QIODevice::ReadOnly));
    const QStringList oud = berichten(QString::fromUtf8(vorige.readAll()));
    const QStringList nieuw = berichten(lees());
    EXPECT_EQ(oud.last().section(' ', 0, 0).toInt() + 1, nieuw.first().section(' ', 0, 0).toInt());
}
