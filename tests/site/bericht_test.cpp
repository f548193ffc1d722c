/*
 * Tests the length-prefixed framing that turns JSON objects into a byte stream and back, and the
 * encoding of a reply into a JSON field. Bericht::verpak frames one object and Bericht::Lezer puts
 * frames together again from pieces of any size. After one bad frame the reader stays broken.
 * Bericht::alsVeld and Bericht::uitVeld carry an Antwoord, or its absence, through a JSON value.
 */
#include "site/bericht.h"

#include <QtEndian>
#include <gtest/gtest.h>

// Frames arrive in any pieces: byte by byte, several in one read.
TEST(Message, FramesSurviveAnySplit) {
    const QJsonObject a{{"soort", "api"}, {"nr", 1}, {"pad", "/é"}};
    const QJsonObject b{{"soort", "melding"}, {"tekst", "Je bent ingelogd"}};
    const QByteArray stroom = Bericht::verpak(a) + Bericht::verpak(b);

    Bericht::Lezer inEen;
    EXPECT_EQ(inEen.lees(stroom), (QList<QJsonObject>{a, b}));

    Bericht::Lezer perByte;
    QList<QJsonObject> gelezen;
    // Each one-byte piece yields a list that stays empty until a frame completes; value() also
    // asserts that the reader never reports failure along the way.
    for (char c : stroom)
        gelezen += perByte.lees(QByteArray(1, c)).value();
    EXPECT_EQ(gelezen, (QList<QJsonObject>{a, b}));
}

TEST(Message, ABrokenStreamStaysBroken) {
    // Four bad inputs, built by hand on the layout this test assumes: a 4-byte big-endian length
    // that counts the version byte plus the body, then the version byte, then the JSON body (byte
    // 4 is the version).
    QByteArray andereVersie = Bericht::verpak({{"a", 1}});
    andereVersie[4] = char(Bericht::versie + 1);
    QByteArray teGroot(4, '\0');
    qToBigEndian<quint32>(Bericht::grootst + 1, teGroot.data());
    QByteArray geenObject(4, '\0');
    qToBigEndian<quint32>(3, geenObject.data());
    geenObject += QByteArray(1, char(Bericht::versie)) + "[]";
    QByteArray leeg(4, '\0');

    for (const QByteArray& fout : {andereVersie, teGroot, geenObject, leeg}) {
        Bericht::Lezer lezer;
        EXPECT_FALSE(lezer.lees(fout));
        EXPECT_TRUE(lezer.gebroken());
        // Once broken, even a well-formed frame is refused, so the reader never resyncs
        // mid-stream.
        EXPECT_FALSE(lezer.lees(Bericht::verpak({{"a", 1}})));
    }
}

TEST(Message, RepliesRoundTrip) {
    Antwoord met{.ok = true, .status = 200, .data = QJsonObject{{"ingelogd", true}}};
    const auto terug = Bericht::uitVeld(Bericht::alsVeld(met));
    ASSERT_TRUE(terug);
    EXPECT_TRUE(terug->ok);
    EXPECT_EQ(terug->status, 200);
    EXPECT_TRUE(terug->ingelogd());

    Antwoord zonder{.ok = false, .status = 500, .data = std::nullopt};
    EXPECT_FALSE(Bericht::uitVeld(Bericht::alsVeld(zonder))->data);
    // A missing reply encodes to a field that decodes as no reply, and a bare string is not taken
    // for one.
    EXPECT_FALSE(Bericht::uitVeld(Bericht::alsVeld(std::nullopt)));
    EXPECT_FALSE(Bericht::uitVeld(QJsonValue("x")));
}
