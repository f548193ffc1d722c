// Unpacking an update archive never writes outside its folder.
#include "bundels.h"
#include "pakket.h"
#include "update/handtekening.h"
#include "update/uitpakken.h"
#include "update/vingerafdruk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Bundels;

namespace {

// Everything below `map`, as relative paths (links not followed).
QStringList alles(const QString& map) {
    QStringList uit;
    QDirIterator it(map, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        uit << QDir(map).relativeFilePath(it.next());
    uit.sort();
    return uit;
}

} // namespace

TEST(Uitpakken, KeepsFilesFoldersModesAndInwardLinks) {
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    schrijfZip(zip,
               {
                   {"Brimvel.app/", 'd', {}, 0755},
                   {"Brimvel.app/Contents/Linux/brimvel", 'f', "#!/bin/sh\n", 0755},
                   {"./Brimvel.app/Contents/Info.plist", 'f', "<plist/>", 0644},
                   {"Brimvel.app/Contents/Linux/gevaarlijk", 'f', "x", 04755},
                   {"Brimvel.app/Contents/Linux/lib", 'l', "../Linux/sub", 0777}, // climbs: refused below
               });
    const QString doel = tmp.path() + "/uit";
    QDir().mkpath(doel);
    QString fout;
    EXPECT_FALSE(Uitpakken::zip(zip, doel, &fout));
    EXPECT_TRUE(fout.startsWith("link buiten de map")) << fout.toStdString();

    schrijfZip(zip, {
                        {"Brimvel.app/", 'd', {}, 0777},
                        {"Brimvel.app/Contents/Linux/brimvel", 'f', "#!/bin/sh\n", 0777},
                        {"./Brimvel.app/Contents/Info.plist", 'f', "<plist/>", 0666},
                        {"Brimvel.app/Contents/Linux/gevaarlijk", 'f', "x", 04755},
                        {"Brimvel.app/Contents/kort", 'l', "Linux/brimvel", 0777},
                    });
    QDir(doel).removeRecursively();
    QDir().mkpath(doel);
    ASSERT_TRUE(Uitpakken::zip(zip, doel, &fout)) << fout.toStdString();
    EXPECT_EQ(alles(doel),
              QStringList({"Brimvel.app", "Brimvel.app/Contents", "Brimvel.app/Contents/Info.plist",
                           "Brimvel.app/Contents/Linux", "Brimvel.app/Contents/Linux/brimvel",
                           "Brimvel.app/Contents/Linux/gevaarlijk", "Brimvel.app/Contents/kort"}));
    EXPECT_EQ(lees(doel + "/Brimvel.app/Contents/Linux/brimvel"), "#!/bin/sh\n");
    EXPECT_TRUE(QFileInfo(doel + "/Brimvel.app/Contents/Linux/brimvel").isExecutable());
    EXPECT_EQ(QFileInfo(doel + "/Brimvel.app/Contents/kort").symLinkTarget(),
              doel + "/Brimvel.app/Contents/Linux/brimvel");
    // A set-user-id bit never survives unpacking.
    EXPECT_EQ(QFileInfo(doel + "/Brimvel.app/Contents/Linux/gevaarlijk").permissions() &
                  (QFileDevice::ExeOwner | QFileDevice::ExeOther),
              QFileDevice::ExeOwner | QFileDevice::ExeOther);
    // Nor does a bit that lets another user change a file or folder.
    const std::pair<const char*, unsigned> modi[] = {{"Brimvel.app/Contents/Linux/gevaarlijk", 0755},
                                                     {"Brimvel.app", 0755},
                                                     {"Brimvel.app/Contents/Linux/brimvel", 0755},
                                                     {"Brimvel.app/Contents/Info.plist", 0644}};
    for (const auto& [pad, modus] : modi) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(doel + "/" + pad).constData(), &st), 0) << pad;
        EXPECT_EQ(st.st_mode & 07777, modus) << pad;
    }
}

// A write that fails or falls short (a full disk; here the file-size limit, which does the same)
// fails the unpacking, instead of leaving a short file or one with a hole and going on.
TEST(Uitpakken, AWriteThatFailsFailsTheUnpacking) {
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    // The limit falls inside the last piece of "groot": that write is short, not refused.
    schrijfZip(zip, {{"Brimvel.app/", 'd'},
                     {"Brimvel.app/groot", 'f', QByteArray((1 << 20) + 100, 'x')},
                     {"Brimvel.app/klein", 'f', "y"}});
    const QString doel = tmp.path() + "/uit";
    QDir().mkpath(doel);

    rlimit voor{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &voor), 0);
    // Without a handler the limit would end the process instead of failing the write.
    const auto oudeAfhandeling = signal(SIGXFSZ, SIG_IGN);
    rlimit grens = voor;
    grens.rlim_cur = (1 << 20) + 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grens), 0);
    QString fout;
    const bool gelukt = Uitpakken::zip(zip, doel, &fout);
    setrlimit(RLIMIT_FSIZE, &voor);
    signal(SIGXFSZ, oudeAfhandeling);

    EXPECT_FALSE(gelukt);
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(doel + "/Brimvel.app/klein")); // it stopped at the failure
}

// The packer refuses a name that is no UTF-8, and leaves no partial archive behind.
TEST(Pakket, ANameThatIsNoTextLeavesNoArchive) {
    QTemporaryDir tmp;
    const QString map = tmp.path() + "/Brimvel.app";
    maak(map, {});
    const QByteArray vreemd = QFile::encodeName(map) + "/Contents/na\xefve";
    const int fd = open(vreemd.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    // Qt cannot name this file to remove it with the folder: it goes by its bytes.
    const auto weg = qScopeGuard([&] { ::unlink(vreemd.constData()); });
    const QString zip = tmp.path() + "/Brimvel-1.5.0-linux.zip";
    QString fout;
    EXPECT_FALSE(Pakket::inpakken(map, zip, &fout));
    EXPECT_TRUE(fout.startsWith("naam is geen UTF-8")) << fout.toStdString();
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(Uitpakken, RefusesWhatWouldLeaveTheFolder) {
    struct Geval {
        const char* naam;
        QList<Stuk> stukken;
        const char* reden;
    };
    const Geval gevallen[] = {
        {"dot-dot path", {{"Brimvel.app/../../buiten.txt", 'f', "x"}}, "pad buiten de map"},
        {"leading dot-dot", {{"../buiten.txt", 'f', "x"}}, "pad buiten de map"},
        {"absolute path", {{"/tmp/brimvel-buiten.txt", 'f', "x"}}, "pad buiten de map"},
        {"absolute link", {{"Brimvel.app/etc", 'l', "/etc"}}, "link buiten de map"},
        {"climbing link", {{"Brimvel.app/omhoog", 'l', "../../.."}}, "link buiten de map"},
        {"link then a file through it",
         {{"Brimvel.app/weg", 'l', "../.."}, {"Brimvel.app/weg/buiten.txt", 'f', "x"}},
         "link buiten de map"},
        {"link into the folder, then a file through it",
         {{"Brimvel.app/", 'd', {}},
          {"Brimvel.app/sub/", 'd', {}},
          {"Brimvel.app/via", 'l', "sub"},
          {"Brimvel.app/via/buiten.txt", 'f', "x"}},
         ""},
    };
    for (const Geval& g : gevallen) {
        QTemporaryDir tmp;
        const QString zip = tmp.path() + "/archief/a.zip";
        QDir().mkpath(tmp.path() + "/archief");
        schrijfZip(zip, g.stukken);
        // The folder lies two levels down, so that "../.." still lands inside the test's own folder.
        const QString doel = tmp.path() + "/a/b/uit";
        QDir().mkpath(doel);
        const QStringList voor = alles(tmp.path());
        QString fout;
        EXPECT_FALSE(Uitpakken::zip(zip, doel, &fout)) << g.naam;
        EXPECT_TRUE(fout.startsWith(g.reden)) << g.naam << ": " << fout.toStdString();
        // Nothing new outside the folder.
        QStringList na = alles(tmp.path());
        na.removeIf([](const QString& p) { return p.startsWith("a/b/uit/"); });
        EXPECT_EQ(na, voor) << g.naam;
    }
    EXPECT_FALSE(QFileInfo::exists("/tmp/brimvel-buiten.txt"));
}

TEST(Uitpakken, RefusesMoreThanTheLimitsAndWhatIsNoArchive) {
    QTemporaryDir tmp;
    const QString zip = tmp.path() + "/a.zip";
    const QString doel = tmp.path() + "/uit";
    QDir().mkpath(doel);
    QString fout;

    schrijfZip(zip, {{"a", 'f', QByteArray(600, 'a')}, {"b", 'f', QByteArray(600, 'b')}});
    EXPECT_FALSE(Uitpakken::zip(zip, doel, &fout, {.bytes = 1000, .stukken = 10}));
    EXPECT_EQ(fout, "archief te groot");
    EXPECT_TRUE(Uitpakken::zip(zip, doel, &fout, {.bytes = 1200, .stukken = 10})) << fout.toStdString();
    EXPECT_FALSE(Uitpakken::zip(zip, doel, &fout, {.bytes = 1200, .stukken = 1}));
    EXPECT_EQ(fout, "te veel stukken in het archief");

    // A deflated bomb: a small archive whose content would be large.
    schrijfZip(zip, {{"bom", 'f', QByteArray(10 << 20, '\0')}});
    EXPECT_LT(QFileInfo(zip).size(), 100'000);
    EXPECT_FALSE(Uitpakken::zip(zip, doel, &fout, {.bytes = 1 << 20, .stukken = 10}));
    EXPECT_LE(QFileInfo(doel + "/bom").size(), 1 << 20);

    schrijf(zip, "<html>404</html>");
    EXPECT_FALSE(Uitpakken::zip(zip, doel, &fout));
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_FALSE(Uitpakken::zip(tmp.path() + "/nergens.zip", doel, &fout));
}

TEST(Uitpakken, ASignedFolderSurvivesPackingAndUnpacking) {
    QTemporaryDir tmp;
    const QString map = tmp.path() + "/bron/Brimvel.app";
    maak(map, {});
    QFile::link("Linux/brimvel", map + "/Contents/kort");
    ASSERT_TRUE(Handtekening::teken(map, sleutels().prive));
    const QString zip = tmp.path() + "/Brimvel-1.5.0-linux.zip";
    QString fout;
    ASSERT_TRUE(Pakket::inpakken(map, zip, &fout)) << fout.toStdString();
    const QString doel = tmp.path() + "/uit";
    QDir().mkpath(doel);
    ASSERT_TRUE(Uitpakken::zip(zip, doel, &fout)) << fout.toStdString();
    EXPECT_TRUE(Handtekening::klopt(doel + "/Brimvel.app", sleutels().publiek));
    EXPECT_EQ(Handtekening::inhoud(doel + "/Brimvel.app"), Handtekening::inhoud(map));
}

// Digests of files with holes on a full file system: a mapping would raise SIGBUS there and end
// Brimvel; a read returns the zeros. Needs a small tmpfs, so only where this test may mount one.
TEST(Vingerafdruk, AFileWithHolesOnAFullFileSystemDoesNotEndBrimvel) {
    QTemporaryDir tmp;
    const QString klein = tmp.path() + "/klein";
    QDir().mkpath(klein);
    const QByteArray pad = QFile::encodeName(klein);
    if (mount("tmpfs", pad.constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no tmpfs: " << strerror(errno);
    const int vol = open((pad + "/vol").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    const QByteArray blok(4096, 'x');
    while (vol >= 0 && write(vol, blok.constData(), size_t(blok.size())) > 0) {
    }
    close(vol);
    const int gat = open((pad + "/gat").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(gat, 0);
    ASSERT_EQ(ftruncate(gat, 1 << 20), 0);
    close(gat);

    // In a child, so that a fault ends only the child.
    const pid_t kind = fork();
    if (kind == 0) {
        const bool gelezen =
            Vingerafdruk::sha256(klein + "/gat").has_value() && Handtekening::inhoud(klein).has_value();
        _exit(gelezen ? 0 : 1);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    umount2(pad.constData(), MNT_DETACH);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
