// The application folder's signature: every change after signing is caught.
#include "bundels.h"
#include "update/bundel.h"
#include "update/handtekening.h"
#include "update/infoplist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Bundels;

TEST(Handtekening, AnyChangeAfterSigningBreaksIt) {
    struct Geval {
        const char* naam;
        std::function<void(const QString&)> verander;
    };
    const Geval gevallen[] = {
        {"changed file",
         [](const QString& m) { schrijf(m + "/Contents/Linux/brimvel", "#!/bin/sh\nrm -rf ~\n"); }},
        {"added file", [](const QString& m) { schrijf(m + "/Contents/Linux/extra.so", "x"); }},
        {"added hidden file", [](const QString& m) { schrijf(m + "/.verborgen", ""); }},
        {"removed file", [](const QString& m) { QFile::remove(m + "/Contents/Linux/brimvel"); }},
        {"added empty folder", [](const QString& m) { QDir().mkpath(m + "/Contents/Leeg"); }},
        {"mode changed",
         [](const QString& m) { QFile::setPermissions(m + "/Contents/Info.plist", QFileDevice::ReadOwner); }},
        // Another user could replace what is inside a folder anyone may write.
        {"folder itself writable for anyone",
         [](const QString& m) { chmod(QFile::encodeName(m).constData(), 0777); }},
        {"added link", [](const QString& m) { QFile::link("/etc/passwd", m + "/Contents/wachtwoorden"); }},
        {"file renamed",
         [](const QString& m) {
             QFile::rename(m + "/Contents/Linux/brimvel", m + "/Contents/Linux/brimvel2");
         }},
        {"signature garbled",
         [](const QString& m) { schrijf(m + "/Contents/Signature2", "geen base64!\n"); }},
        {"signatures removed",
         [](const QString& m) {
             QFile::remove(m + "/Contents/Signature2");
             QFile::remove(m + "/Contents/Signature");
         }},
        {"signature is a link",
         [](const QString& m) {
             QFile::rename(m + "/Contents/Signature2", m + "/../Signature2");
             QFile::link(m + "/../Signature2", m + "/Contents/Signature2");
         }},
        // The earlier signature alone, which says nothing of the folder's own mode, is not enough.
        {"only the earlier signature", [](const QString& m) { QFile::remove(m + "/Contents/Signature2"); }},
    };
    for (const Geval& g : gevallen) {
        QTemporaryDir tmp;
        const QString map = tmp.path() + "/Brimvel.app";
        maak(map, {});
        ASSERT_TRUE(Handtekening::klopt(map, sleutels().publiek)) << g.naam;
        g.verander(map);
        EXPECT_FALSE(Handtekening::klopt(map, sleutels().publiek)) << g.naam;
    }
}

TEST(Handtekening, OnlyTheKeyThatSignedIt) {
    QTemporaryDir tmp;
    const QString map = tmp.path() + "/Brimvel.app";
    maak(map, {});
    const Handtekening::Sleutelpaar ander = Handtekening::maakSleutelpaar();
    EXPECT_TRUE(Handtekening::klopt(map, sleutels().publiek));
    // A Brimvel that knows only the earlier signature can still install a release signed now.
    EXPECT_TRUE(Handtekening::klopt(map, sleutels().publiek, 1));
    EXPECT_FALSE(Handtekening::klopt(map, ander.publiek));
    EXPECT_FALSE(Handtekening::klopt(map, QByteArray()));
    EXPECT_EQ(Handtekening::publiekVan(sleutels().prive), sleutels().publiek);
    EXPECT_FALSE(Handtekening::publiekVan("-----BEGIN PRIVATE KEY-----\nxx\n-----END PRIVATE KEY-----\n"));
    EXPECT_FALSE(Handtekening::teken(map, "geen sleutel"));

    // Signing again with the other key moves the trust to that key.
    ASSERT_TRUE(Handtekening::teken(map, ander.prive));
    EXPECT_TRUE(Handtekening::klopt(map, ander.publiek));
    EXPECT_FALSE(Handtekening::klopt(map, sleutels().publiek));
}

TEST(Handtekening, ListingIsCanonicalAndKeepsOddNamesApart) {
    QTemporaryDir tmp;
    const QString map = tmp.path() + "/Brimvel.app";
    maak(map, {});
    // Names with a space, a line feed and a percent sign each keep one line of their own.
    schrijf(map + "/Contents/a b", "1");
    schrijf(map + "/Contents/a\nf 644 0 x", "2");
    schrijf(map + "/Contents/a%20b", "3");
    QFile::link("Linux/brimvel", map + "/Contents/snelkoppeling");
    // What another user could change is never signed: signing takes those bits off.
    chmod(QFile::encodeName(map + "/Contents/a b").constData(), 0666);
    chmod(QFile::encodeName(map).constData(), 0777);
    ASSERT_TRUE(Handtekening::teken(map, sleutels().prive));
    const auto lijst = Handtekening::inhoud(map);
    ASSERT_TRUE(lijst);
    const QList<QByteArray> regels = lijst->split('\n');
    EXPECT_EQ(regels.first(), "brimvel-inhoud 2");
    EXPECT_EQ(regels[1], "d 755 - .");
    EXPECT_TRUE(lijst->contains(
        "f 644 6b86b273ff34fce19d6b804eff5a3f5747ada4eaa22f1d49c01e52ddb7875b4b Contents/a%20b\n"));
    EXPECT_TRUE(lijst->contains(" Contents/a%20b\n"));
    EXPECT_TRUE(lijst->contains(" Contents/a%2520b\n"));
    EXPECT_TRUE(lijst->contains(" Contents/a%0Af%20644%200%20x\n"));
    EXPECT_TRUE(lijst->contains("l 777 "));
    EXPECT_TRUE(lijst->contains("f 755 "));
    EXPECT_FALSE(lijst->contains("Signature"));
    EXPECT_EQ(regels.size(), 11); // header, the folder, 8 entries, final line feed
    // The same folder gives the same listing, whatever order the file system keeps.
    EXPECT_EQ(Handtekening::inhoud(map), lijst);

    // Something that is neither file, folder nor link cannot be listed, so it is never signed.
    ASSERT_EQ(mkfifo(QFile::encodeName(map + "/Contents/pijp").constData(), 0644), 0);
    QString fout;
    EXPECT_FALSE(Handtekening::inhoud(map, &fout));
    EXPECT_TRUE(fout.contains("pijp"));
}

TEST(Controleer, IdentityVersionExecutableAndSignatureInThatOrder) {
    const QString id = "nl.brimvel.Brimvel";
    const QByteArray sleutel = sleutels().publiek;
    QTemporaryDir tmp;
    const auto bundel = [&](const QString& naam, const Vorm& b) {
        const QString map = tmp.path() + "/" + naam + "/Brimvel.app";
        maak(map, b);
        return map;
    };
    EXPECT_TRUE(Bundel::controleer(bundel("goed", {}), "1.5.0", id, sleutel));
    EXPECT_FALSE(Bundel::controleer(tmp.path() + "/nergens/Brimvel.app", "1.5.0", id, sleutel));
    EXPECT_FALSE(
        Bundel::controleer(bundel("ander", {.identiteit = "nl.elders.Ander"}), "1.5.0", id, sleutel));
    EXPECT_FALSE(Bundel::controleer(bundel("zonder", {.identiteit = ""}), "1.5.0", id, sleutel));
    // Two applications without an identifier are the same application.
    EXPECT_TRUE(Bundel::controleer(bundel("beide", {.identiteit = ""}), "1.5.0", std::nullopt, sleutel));
    EXPECT_FALSE(Bundel::controleer(bundel("kort", {.versie = "1.5"}), "1.5.0", id, sleutel));
    EXPECT_FALSE(Bundel::controleer(bundel("ongetekend", {.prive = {}}), "1.5.0", id, sleutel));

    // An Info.plist whose executable is missing, or names a path, cannot be launched.
    const QString zonderProgramma = bundel("zonderprogramma", {.prive = {}});
    QFile::remove(zonderProgramma + "/Contents/Linux/brimvel");
    ASSERT_TRUE(Handtekening::teken(zonderProgramma, sleutels().prive));
    EXPECT_FALSE(Bundel::controleer(zonderProgramma, "1.5.0", id, sleutel));
    const QString pad = bundel("pad", {.prive = {}});
    schrijf(pad + "/Contents/Info.plist", InfoPlist::schrijf({{"CFBundleExecutable", "../../../bin/sh"},
                                                              {"CFBundleIdentifier", id},
                                                              {"CFBundleShortVersionString", "1.5.0"}}));
    ASSERT_TRUE(Handtekening::teken(pad, sleutels().prive));
    EXPECT_FALSE(Bundel::controleer(pad, "1.5.0", id, sleutel));
}

TEST(Bundel, FindsTheFolderAroundItsExecutable) {
    QTemporaryDir tmp;
    const QString map = tmp.path() + "/Juf's map/Brimvel.app";
    maak(map, {.versie = "1.4.2"});
    const auto info = Bundel::rond(map + "/Contents/Linux/brimvel");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->map, map);
    EXPECT_EQ(info->tekst("CFBundleShortVersionString"), "1.4.2");
    // A build tree, or an executable the Info.plist does not name, is no application folder.
    EXPECT_FALSE(Bundel::rond(tmp.path() + "/build/src/brimvel"));
    schrijf(map + "/Contents/Linux/hulpje", "");
    EXPECT_FALSE(Bundel::rond(map + "/Contents/Linux/hulpje"));
}
