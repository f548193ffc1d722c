// Version comparison, the manifest's checks and the Info.plist reader: pure logic.
#include "update/infoplist.h"
#include "update/lijst.h"
#include "update/versies.h"

#include <gtest/gtest.h>

TEST(Nieuwer, ComparesDottedNumbersPositionByPosition) {
    struct Geval {
        const char* a;
        const char* b;
        bool nieuwer;
    };
    const Geval gevallen[] = {
        {"1.4.10", "1.4.2", true}, // 10 is more than 2, not a text comparison
        {"1.10", "1.9", true},
        {"2", "1.99.99", true},
        {"1.4", "1.4.0", false}, // equal: a missing position is 0
        {"1.4.0", "1.4", false},
        {"1.2.beta", "1.2.0", false}, // a piece that is no number counts as 0
        {"1.2.1", "1.2.beta", true},
        {"1..2", "1.2", false}, // empty pieces are dropped
        {".1.2.", "1.2", false},
        {"0.0.1", "0", true}, // a Brimvel without a version runs "0"
        {"0", "0", false},
        {"", "0", false},
        {"-1", "0", false}, // signed
        {"0", "-1", true},
        {"+2", "1", true},
        {"3-beta", "2", false}, // a suffix makes the piece 0
        {"1. 2", "1.1", false}, // so does a space
        {"9223372036854775807", "9223372036854775806", true},
        {"9223372036854775808", "1", false}, // does not fit in 64 bits: 0
        {"-9223372036854775808", "-9223372036854775807", false},
        {"-9223372036854775807", "-9223372036854775808", true},
        {"١", "0", false}, // only ASCII digits
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(Versies::nieuwer(QString::fromUtf8(g.a), QString::fromUtf8(g.b)), g.nieuwer)
            << g.a << " vs " << g.b;
        if (g.nieuwer) {
            EXPECT_FALSE(Versies::nieuwer(QString::fromUtf8(g.b), QString::fromUtf8(g.a)));
        }
    }
}

TEST(Lijst, EveryCheckInOrderDecidesBetweenNoUpdateAndAnOffer) {
    const QString origin = "https://nl.brimvel.invalid";
    const QByteArray zip = "\"zip\":\"https://nl.brimvel.invalid/downloads/Brimvel-1.5.0-linux.zip\"";
    const QByteArray sha = "\"zipSha256\":\"ABCDEF0123\"";
    struct Geval {
        QByteArray body;
        Lijst::Uitslag::Soort soort;
    };
    const Geval gevallen[] = {
        {"{\"versie\":\"1.5.0\",\"linux\":{" + zip + "," + sha + "}}", Lijst::Uitslag::nieuw},
        {"<html><body>Not found</body></html>", Lijst::Uitslag::fout},
        {"", Lijst::Uitslag::fout},
        {"\"1.5.0\"", Lijst::Uitslag::fout}, // a bare value is no JSON document
        {"[1,2]", Lijst::Uitslag::geen},
        {"{\"linux\":{" + zip + "," + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":150,\"linux\":{" + zip + "," + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"9.9/../1\",\"linux\":{" + zip + "," + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.4.2\",\"linux\":{" + zip + "," + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.4.2.0\",\"linux\":{" + zip + "," + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"mac\":{" + zip + "," + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"linux\":[]}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"linux\":{" + sha + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"linux\":{\"zip\":\"https://elders.invalid/Brimvel.zip\"," + sha + "}}",
         Lijst::Uitslag::geen},
        // The origin followed by "/", not merely the same beginning.
        {"{\"versie\":\"1.5.0\",\"linux\":{\"zip\":\"https://nl.brimvel.invalid.elders.invalid/x.zip\"," +
             sha + "}}",
         Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"linux\":{" + zip + "}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"linux\":{" + zip + ",\"zipSha256\":42}}", Lijst::Uitslag::geen},
        {"{\"versie\":\"1.5.0\",\"linux\":{\"zip\":\"https://nl.brimvel.invalid/a b.zip\"," + sha + "}}",
         Lijst::Uitslag::geen},
    };
    for (const Geval& g : gevallen) {
        const Lijst::Uitslag u = Lijst::lees(g.body, "1.4.2", origin);
        EXPECT_EQ(u.soort, g.soort) << g.body.constData();
        if (u.soort == Lijst::Uitslag::fout) {
            EXPECT_FALSE(u.reden.isEmpty());
        }
    }

    const Lijst::Uitslag u = Lijst::lees(gevallen[0].body, "1.4.2", origin);
    EXPECT_EQ(u.aanbod.versie, "1.5.0");
    EXPECT_EQ(u.aanbod.zip.toString(), "https://nl.brimvel.invalid/downloads/Brimvel-1.5.0-linux.zip");
    EXPECT_EQ(u.aanbod.sha256, "abcdef0123"); // compared in lower case
}

TEST(InfoPlist, ReadsTheTextsOfTheTopDictionaryOnly) {
    const QByteArray goed = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key>
	<string>nl.brimvel.Brimvel</string>
	<key>CFBundleShortVersionString</key>
	<string>1.4.2</string>
	<key>Lijst</key>
	<array><string>niet</string></array>
	<key>Leeg</key>
	<string/>
	<key>Getal</key>
	<integer>3</integer>
</dict>
</plist>
)";
    const auto info = InfoPlist::lees(goed);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("CFBundleIdentifier"), "nl.brimvel.Brimvel");
    EXPECT_EQ(info->value("CFBundleShortVersionString"), "1.4.2");
    EXPECT_TRUE(info->contains("Leeg"));
    EXPECT_FALSE(info->contains("Lijst")); // not a text
    EXPECT_FALSE(info->contains("Getal"));
    EXPECT_EQ(info->size(), 3);

    // What the writer makes, the reader reads back.
    const QHash<QString, QString> teksten{{"CFBundleExecutable", "brimvel"}, {"Naam", "Juf's <map> & zo"}};
    EXPECT_EQ(InfoPlist::lees(InfoPlist::schrijf(teksten)), teksten);

    for (const QByteArray& slecht : {
             QByteArray(""),
             QByteArray("<plist><array/></plist>"),
             QByteArray("<dict><key>a</key><string>b</string></dict>"),
             QByteArray("<plist><dict><key>a</key><string>b</string>"), // not closed
             QByteArray("<plist><dict><string>b</string></dict></plist>"),
             QByteArray("<plist><dict><key>a</key></dict></plist>"),
             QByteArray("<plist><dict/></plist><plist/>"),
         })
        EXPECT_FALSE(InfoPlist::lees(slecht)) << slecht.constData();
}
