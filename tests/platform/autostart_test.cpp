/*
 * Tests XdgAutostart, the autostart entry for the desktop session. It has a static check of
 * whether an entry's text would start the program, a static builder of the Exec line, and an
 * instance that switches the user's entry on and off. Each fixture test points XDG_CONFIG_HOME and
 * XDG_CONFIG_DIRS at folders inside its own temporary directory, and restores them afterwards. The
 * fixture's object is built before SetUp sets those variables, so the tests expect pad() and aan()
 * to read them when called.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unreadable or missing file reads as an empty string, which never equals the text written by
// schrijf.
QString lees(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates the parent folder first. A failed ASSERT here only leaves this helper, not the calling
// test.
void schrijf(const QString& pad, const QString& tekst) {
    QDir().mkpath(QFileInfo(pad).path());
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tekst.toUtf8());
}

// A user folder and a system folder of their own for each test.
struct AutostartTest : ::testing::Test {
    QTemporaryDir map;
    // Read while the fixture is constructed, before SetUp replaces them.
    QByteArray oudGebruiker = qgetenv("XDG_CONFIG_HOME");
    QByteArray oudSysteem = qgetenv("XDG_CONFIG_DIRS");
    // The space in this path forces the Exec line to be quoted, as checked in the on/off test.
    XdgAutostart autostart{"brimvel.desktop", "/opt/Mijn Apps/Brimvel.app/Contents/Linux/brimvel"};

    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", (map.path() + "/gebruiker").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (map.path() + "/systeem").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oudGebruiker);
        qputenv("XDG_CONFIG_DIRS", oudSysteem);
    }
    QString systeemPad() const { return map.path() + "/systeem/autostart/brimvel.desktop"; }
};

} // namespace

// "Hidden" is matched regardless of case and of spaces around '='. Text without a [Desktop Entry]
// group, including empty text, never starts.
TEST(XdgAutostartEntry, OnlyAnEntryThatIsNotSwitchedOffStarts) {
    const QString basis = "[Desktop Entry]\nType=Application\nExec=brimvel\n";
    const struct {
        QString tekst;
        bool start;
    } gevallen[] = {
        {basis, true},
        {basis + "Hidden=true\n", false},
        {basis + "Hidden = True\n", false},
        {basis + "Hidden=false\n", true},
        {basis + "X-GNOME-Autostart-enabled=false\n", false},
        {basis + "X-GNOME-Autostart-enabled=true\n", true},
        // Keys of another group do not count.
        {basis + "\n[Desktop Action nieuw]\nHidden=true\n", true},
        {"# a comment\n" + basis, true},
        {"", false},
        {"Hidden=false\n", false},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(XdgAutostart::start(g.tekst), g.start) << g.tekst.toStdString();
}

TEST(XdgAutostartEntry, ExecLineReachesTheProgramUnchanged) {
    const struct {
        QString pad;
        QString regel;
    } gevallen[] = {
        {"/usr/bin/brimvel", "/usr/bin/brimvel"},
        {"/opt/Mijn Apps/brimvel", "\"/opt/Mijn Apps/brimvel\""},
        {"/opt/100%/brimvel", "/opt/100%%/brimvel"},
        // Escaped for the quotes, then once more for the entry's string value: \\$ in the file.
        {"/opt/$HOME/`x`/\"a\"/brimvel", "\"/opt/\\\\$HOME/\\\\`x\\\\`/\\\\\"a\\\\\"/brimvel\""},
        {"/opt/a\\b/brimvel", "\"/opt/a\\\\\\\\b/brimvel\""},
        {"/opt/x;rm -rf ~/brimvel", "\"/opt/x;rm -rf ~/brimvel\""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(XdgAutostart::execRegel({g.pad}), g.regel) << g.pad.toStdString();
}

TEST_F(AutostartTest, SwitchingOnWritesAnEntryAndOffRemovesIt) {
    EXPECT_FALSE(autostart.aan());
    QString fout;
    ASSERT_TRUE(autostart.zet(true, &fout)) << fout.toStdString();
    EXPECT_EQ(autostart.pad(), map.path() + "/gebruiker/autostart/brimvel.desktop");
    const QString tekst = lees(autostart.pad());
    EXPECT_TRUE(tekst.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(tekst.contains("\nType=Application\n"));
    EXPECT_TRUE(tekst.contains("\nExec=\"/opt/Mijn Apps/Brimvel.app/Contents/Linux/brimvel\"\n"));
    EXPECT_TRUE(autostart.aan());
    // Nothing but the entry: the write went through a file renamed into place.
    EXPECT_EQ(QDir(map.path() + "/gebruiker/autostart").entryList(QDir::Files),
              QStringList{"brimvel.desktop"});

    // Switching off deletes the user's file when no system entry exists.
    ASSERT_TRUE(autostart.zet(false, &fout)) << fout.toStdString();
    EXPECT_FALSE(QFile::exists(autostart.pad()));
    EXPECT_FALSE(autostart.aan());
    EXPECT_TRUE(autostart.zet(false, &fout)); // already off
}

TEST_F(AutostartTest, AnEntryTheTeacherSwitchedOffElsewhereReadsAsOffAndComesBackOn) {
    schrijf(autostart.pad(),
            "[Desktop Entry]\nType=Application\nExec=brimvel\nX-GNOME-Autostart-enabled=false\n");
    EXPECT_FALSE(autostart.aan());
    ASSERT_TRUE(autostart.zet(true, nullptr));
    EXPECT_TRUE(autostart.aan());
}

// The user's entry shadows the system one of the same name, so switching off writes Hidden=true
// rather than deleting anything.
TEST_F(AutostartTest, ASystemWideEntryIsHiddenByTheUsersOwn) {
    schrijf(systeemPad(), XdgAutostart::tekst("/usr/bin/brimvel"));
    EXPECT_TRUE(autostart.aan());

    ASSERT_TRUE(autostart.zet(false, nullptr));
    EXPECT_FALSE(autostart.aan());
    EXPECT_TRUE(QFile::exists(systeemPad())) << "the system's entry is not the user's to remove";
    EXPECT_TRUE(lees(autostart.pad()).contains("\nHidden=true\n"));

    ASSERT_TRUE(autostart.zet(true, nullptr));
    EXPECT_TRUE(autostart.aan());
}

// mkpath cannot create the autostart folder while a regular file holds its name, so zet must
// report the error and leave that file's contents untouched.
TEST_F(AutostartTest, AFailedWriteSaysWhyAndChangesNothing) {
    // A file where the folder should be: no one, not even root, can write there.
    schrijf(map.path() + "/gebruiker/autostart", "in de weg");
    QString fout;
    EXPECT_FALSE(autostart.zet(true, &fout));
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_FALSE(autostart.aan());
    EXPECT_EQ(lees(map.path() + "/gebruiker/autostart"), "in de weg");
}
