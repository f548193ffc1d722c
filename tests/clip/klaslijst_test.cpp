/*
 * Checks how class lists in a JSON reply are bounded and filtered, through PaneelModel::lees and
 * directly through Klaslijst::lees. The two helpers build a logged-in reply with a list of
 * classes, and one class entry, so each case only states what differs.
 */
#include "clip/klaslijst.h"
#include "clip/paneelmodel.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

// With the default Undefined no "open" entry is written at all; any other value, even a too-long
// id, ends up under open.klasId.
QJsonObject metKlassen(const QJsonArray& klassen, const QJsonValue& open = QJsonValue::Undefined) {
    QJsonObject data{{"ingelogd", true}, {"klassen", klassen}};
    if (!open.isUndefined()) data.insert("open", QJsonObject{{"klasId", open}});
    return data;
}

QJsonObject klas(const QString& id, const QString& naam) {
    return {{"id", id}, {"naam", naam}};
}

} // namespace

// Names of hundreds of thousands of characters and tens of thousands of classes fit in a reply
// under the bridge's bound; the panel's model gets them bounded.
TEST(Klaslijst, TheModelGetsBoundedNamesAndNumbers) {
    // Two names of 400,000 characters each come back exactly langsteNaam long with '…' as the last
    // character. With no class chosen beforehand, the first one, "k1", is selected.
    const QString reus(400'000, u'x');
    const auto lading = PaneelModel::lees(
        Website::Antwoord{true, 200, metKlassen({klas("k1", reus), klas("k2", reus)})}, std::nullopt);
    ASSERT_EQ(lading.klassen.size(), 2);
    for (const PaneelModel::Klas& k : lading.klassen) {
        EXPECT_EQ(k.naam.size(), Klaslijst::langsteNaam);
        EXPECT_TRUE(k.naam.endsWith(u'…'));
    }
    EXPECT_EQ(lading.klas, "k1");

    QJsonArray veel;
    // 20,000 classes are cut down to the first Klaslijst::meeste ones in their order, so the last
    // one kept is named "Groep " followed by meeste − 1.
    for (int i = 0; i < 20'000; ++i)
        veel.append(klas("k" + QString::number(i), "Groep " + QString::number(i)));
    const auto vol = PaneelModel::lees(Website::Antwoord{true, 200, metKlassen(veel)}, std::nullopt);
    ASSERT_EQ(vol.klassen.size(), Klaslijst::meeste);
    EXPECT_EQ(vol.klassen.last().naam, "Groep " + QString::number(Klaslijst::meeste - 1));
}

TEST(Klaslijst, WhatIsKeptAndWhatIsNot) {
    // A character outside the basic plane, which QString stores as two UTF-16 units.
    const QString lachje = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString langId(Klaslijst::langsteId + 1, u'i');
    struct Geval {
        const char* wat;
        QJsonObject data;
        QStringList ids, namen;
        std::optional<QString> open;
    };
    const QString precies(Klaslijst::langsteNaam, u'n');
    // A cut that would fall between the two halves of a character moves before it.
    const QString gesplitst = QString(Klaslijst::langsteNaam - 2, u'n') + lachje.repeated(3);
    const Geval gevallen[] = {
        {"a name of exactly the bound stays whole", metKlassen({klas("a", precies)}), {"a"}, {precies}},
        {"no half characters",
         metKlassen({klas("a", gesplitst)}),
         {"a"},
         {QString(Klaslijst::langsteNaam - 2, u'n') + u'…'}},
        {"a too long id is no class", metKlassen({klas(langId, "x"), klas("b", "y")}), {"b"}, {"y"}},
        {"nor is an entry without text id and name",
         metKlassen({QJsonObject{{"id", 3}, {"naam", "x"}}, 5, klas("c", "z")}),
         {"c"},
         {"z"}},
        {"a too long preselected id is ignored", metKlassen({klas("a", "x")}, langId), {"a"}, {"x"}},
        {"the preselected id is kept", metKlassen({klas("a", "x")}, "q"), {"a"}, {"x"}, "q"},
        {"not logged in: nothing", QJsonObject{{"klassen", QJsonArray{klas("a", "x")}}}, {}, {}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        // Entries whose id or name is not text, or that are not objects, are skipped, and so is an
        // id longer than langsteId; the other entries keep their order. A too-long "open" id
        // becomes nullopt, and without "ingelogd" nothing is read.
        const Klaslijst::Uitkomst uit = Klaslijst::lees(g.data);
        QStringList ids, namen;
        for (const Klaslijst::Klas& k : uit.klassen) {
            ids << k.id;
            namen << k.naam;
        }
        EXPECT_EQ(ids, g.ids);
        EXPECT_EQ(namen, g.namen);
        EXPECT_EQ(uit.open, g.open);
    }
}
