/*
 * Checks the shortcut table that acties builds for a NepBaas, and the Sneltoetsen dispatcher built
 * on it. Each row must carry its letter and key code, and its action must leave exactly one named
 * call in baas.oproepen. Unknown ids must leave no call at all.
 */
#include "controls/sneltoetsen.h"
#include "support/nepbaas.h"

#include <gtest/gtest.h>

TEST(Sneltoetsen, NineKeysWithTheirActions) {
    NepBaas baas;
    const Acties tabel = acties(baas);

    struct Rij {
        quint32 id;
        char letter;
        int code;
        const char* handeling;
    };
    const QList<Rij> verwacht = {
        {1, 'B', 11, "zetVerborgen ja"}, {2, 'P', 35, "kies pen"},    {3, 'M', 46, "kies markeer"},
        {4, 'E', 14, "kies gum"},        {5, 'W', 13, "kies wijs"},   {6, 'K', 40, "kies knip"},
        {7, 'L', 37, "kies lasso"},      {8, 'Z', 6, "maakOngedaan"}, {9, 'Y', 16, "doeOpnieuw"},
    };
    // Equal sizes plus a lookup of every expected id means the table holds these nine ids and no
    // others.
    ASSERT_EQ(tabel.size(), verwacht.size());
    for (const Rij& r : verwacht) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(tabel.contains(r.id));
        EXPECT_EQ(tabel[r.id].letter, r.letter);
        EXPECT_EQ(tabel[r.id].toetsCode, r.code);
        // Cleared before each action, so each row's call is checked on its own.
        baas.oproepen.clear();
        tabel[r.id].doe();
        EXPECT_EQ(baas.oproepen, QStringList{r.handeling});
    }

    // B turns hiding around: hidden, it shows again.
    baas.weg = true;
    baas.oproepen.clear();
    tabel[1].doe();
    EXPECT_EQ(baas.oproepen, QStringList{"zetVerborgen nee"});
}

TEST(Sneltoetsen, UnknownIdDoesNothing) {
    NepBaas baas;
    Sneltoetsen toetsen(baas);
    // 0 and 10 lie just outside the ids 1 to 9; id 2 afterwards shows that druk still dispatches.
    toetsen.druk(0);
    toetsen.druk(10);
    EXPECT_TRUE(baas.oproepen.isEmpty());
    toetsen.druk(2);
    EXPECT_EQ(baas.oproepen, QStringList{"kies pen"});
}
