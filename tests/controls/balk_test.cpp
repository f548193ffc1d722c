/*
 * Tests the toolbar Balk, its buttons and the Iconen symbols. NepBaas supplies the state that pas
 * reads (terug, opnieuw, inkt, stuk, kleur) and records each action the toolbar asks for as a
 * string in oproepen; the Elders callbacks built by maak write to the same list, so every button's
 * effect is checked in one place. Tests cover the order and wiring of the sixteen layout items,
 * how state shows and disables buttons, which mouse releases count, the sizes, symbol drawing on
 * demand and ahead of time, accessibility, and where the toolbar stays as its menu button comes
 * and goes.
 */
#include "basis/instellingen.h"
#include "basis/taal.h"
#include "controls/balk.h"
#include "controls/balkknop.h"
#include "controls/greep.h"
#include "controls/iconen.h"
#include "controls/scheid.h"
#include "controls/stijl.h"
#include "platform/coords.h"
#include "platform/schermen.h"
#include "support/nepbaas.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Fixture : ::testing::Test {
    NepBaas baas;
    std::unique_ptr<Balk> balk;

    // Builds the toolbar with no screens; the first two Elders callbacks log "gereedschapVenster"
    // and "digibord", and the third is left empty.
    void maak() {
        balk = std::make_unique<Balk>(baas, QList<Scherm>{},
                                      Balk::Elders{[this] { baas.oproepen << "gereedschapVenster"; },
                                                   [this] { baas.oproepen << "digibord"; },
                                                   {}});
        balk->show();
    }
    // Layout items in layout order, which is the order the expected table follows.
    QList<QWidget*> items() const {
        QList<QWidget*> uit;
        for (int i = 0; i < balk->layout()->count(); ++i)
            uit << balk->layout()->itemAt(i)->widget();
        return uit;
    }
    // Finds a button by object name, which the tests look up by its symbol name.
    BalkKnop* knop(const char* symbool) const { return balk->findChild<BalkKnop*>(symbool); }
};

using BalkTest = Fixture;

// Clicks at the centre, since only a release inside the button acts.
void klik(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// What the widget itself paints, on nothing.
QImage beeldVan(QWidget* w) {
    // A transparent start means any colour or alpha found comes from the widget's own painting.
    QImage uit(w->size(), QImage::Format_ARGB32);
    uit.fill(Qt::transparent);
    w->render(&uit, {}, {}, QWidget::DrawChildren);
    return uit;
}

} // namespace

// Undo, redo and ink are all set first so that undo, redo and clear are enabled and their clicks
// reach baas.
TEST_F(BalkTest, SixteenItemsInOrderAndEachButtonDoesItsAction) {
    baas.terug = baas.opnieuw = baas.inkt = true;
    maak();

    struct Item {
        const char* soort; // "greep", "scheid" or a symbol name
        const char* sleutel;
        const char* toets;
        const char* handeling;
    };
    const QList<Item> verwacht = {
        {"greep", nullptr, nullptr, nullptr},
        {"cursorarrow", "aanwijzen", "W", "kies wijs"},
        {"pencil", "pen", "P", "kies pen"},
        {"highlighter", "markeer", "M", "kies markeer"},
        {"eraser", "gum", "E", "kies gum"},
        {"circle.fill", "kleur", nullptr, "volgendeKleur"},
        {"arrow.uturn.backward", "terug", "Z", "maakOngedaan"},
        {"arrow.uturn.forward", "opnieuw", "Y", "doeOpnieuw"},
        {"trash", "wis", nullptr, "wisAlles"},
        {"scheid", nullptr, nullptr, nullptr},
        {"briefcase", "gereedschap", nullptr, "gereedschapVenster"},
        {"scissors", "knip", "K", "kies knip"},
        {"lasso", "knipVrij", "L", "kies lasso"},
        {"scheid", nullptr, nullptr, nullptr},
        {"rectangle.on.rectangle", "digibord", nullptr, "digibord"},
        {"xmark", "verberg", "B", "zetVerborgen ja"},
    };
    const QList<QWidget*> gevonden = items();
    ASSERT_EQ(gevonden.size(), verwacht.size());
    for (qsizetype i = 0; i < verwacht.size(); ++i) {
        const Item& v = verwacht[i];
        SCOPED_TRACE(v.soort);
        QWidget* w = gevonden[i];
        if (QByteArray(v.soort) == "greep") {
            EXPECT_TRUE(qobject_cast<Greep*>(w));
            continue;
        }
        if (QByteArray(v.soort) == "scheid") {
            EXPECT_TRUE(qobject_cast<Scheid*>(w));
            continue;
        }
        auto* k = qobject_cast<BalkKnop*>(w);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->symbool(), v.soort);
        EXPECT_TRUE(k->heeftSymbool());
        const QString woord = Taal::t(v.sleutel);
        EXPECT_EQ(k->woord(), woord);
        // A button with a shortcut shows its word, a middle dot, the localised Ctrl word and
        // "+Alt+" with its key; a button without one shows only its word.
        EXPECT_EQ(k->toolTip(), v.toets ? woord + " · " + Taal::t("ctrlToets") + "+Alt+" + v.toets : woord);

        baas.oproepen.clear();
        klik(k);
        EXPECT_EQ(baas.oproepen, QStringList{v.handeling});
    }

    // stukken holds only the buttons that choose a tool, in toolbar order, without colour, undo or
    // the rest.
    QStringList stukken;
    for (const auto& [stuk, knop] : balk->stukken())
        stukken << NepBaas::naam(stuk) + " " + knop->symbool();
    EXPECT_EQ(stukken, (QStringList{"wijs cursorarrow", "pen pencil", "markeer highlighter", "gum eraser",
                                    "knip scissors", "lasso lasso"}));
}

// Only the highlighter button is on; undo is off with nothing to undo and clear is off without
// ink, while redo is on because history is left.
TEST_F(BalkTest, UpdateShowsTheStateAndDisabledButtonsIgnoreClicks) {
    maak();
    baas.stuk = Stuk::markeer;
    baas.kleur = QColor(27, 95, 217);
    baas.opnieuw = true; // history left, but nothing to undo and no ink
    balk->pas();

    for (const auto& [stuk, knop] : balk->stukken())
        EXPECT_EQ(knop->aan(), stuk == Stuk::markeer);
    EXPECT_EQ(balk->kleurKnop()->tint(), QColor(27, 95, 217));
    EXPECT_FALSE(balk->terugKnop()->isEnabled());
    EXPECT_TRUE(balk->opnieuwKnop()->isEnabled());
    EXPECT_FALSE(balk->wisKnop()->isEnabled());

    baas.oproepen.clear();
    klik(balk->terugKnop());
    klik(balk->wisKnop());
    EXPECT_TRUE(baas.oproepen.isEmpty());

    // The colour button's symbol takes the ink colour.
    const QImage kleur = beeldVan(balk->kleurKnop());
    bool gezien = false;
    for (int y = 0; y < kleur.height() && !gezien; ++y)
        for (int x = 0; x < kleur.width() && !gezien; ++x)
            gezien = kleur.pixelColor(x, y) == QColor(27, 95, 217);
    EXPECT_TRUE(gezien);

    // A disabled button is drawn at 40 % opacity: nothing of it is more opaque.
    const QImage uit = beeldVan(balk->terugKnop());
    int meest = 0;
    for (int y = 0; y < uit.height(); ++y)
        for (int x = 0; x < uit.width(); ++x)
            meest = qMax(meest, qAlpha(uit.pixel(x, y)));
    EXPECT_GT(meest, 90);
    EXPECT_LE(meest, 103);

    // Enabled again, it acts.
    baas.terug = true;
    balk->pas();
    klik(balk->terugKnop());
    EXPECT_EQ(baas.oproepen, QStringList{"maakOngedaan"});
}

// Releases 5 px past the right edge and at y = -1 are outside and do nothing; a release at (0, 0)
// is inside.
TEST_F(BalkTest, OnlyAReleaseInsideTheButtonCounts) {
    maak();
    BalkKnop* pen = knop("pencil");
    ASSERT_TRUE(pen);
    const QPoint midden = pen->rect().center();

    QTest::mousePress(pen, Qt::LeftButton, {}, midden);
    QTest::mouseRelease(pen, Qt::LeftButton, {}, QPoint(pen->width() + 5, midden.y()));
    QTest::mousePress(pen, Qt::LeftButton, {}, midden);
    QTest::mouseRelease(pen, Qt::LeftButton, {}, QPoint(midden.x(), -1));
    EXPECT_TRUE(baas.oproepen.isEmpty());

    // A press alone does nothing either; the release inside acts, once.
    QTest::mousePress(pen, Qt::LeftButton, {}, midden);
    EXPECT_TRUE(baas.oproepen.isEmpty());
    QTest::mouseRelease(pen, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(baas.oproepen, QStringList{"kies pen"});
}

TEST_F(BalkTest, Sizes) {
    maak();
    EXPECT_EQ(balk->height(), 72);
    // Margins of 6 and 10 plus 2 between items: the loop adds 2 per item, and subtracting 2 leaves
    // one gap fewer than items.
    int breedte = 6 + 10 - 2;
    for (QWidget* w : items()) {
        breedte += w->width() + 2;
        if (auto* k = qobject_cast<BalkKnop*>(w)) {
            SCOPED_TRACE(k->symbool().toStdString());
            EXPECT_EQ(k->height(), 60);
            EXPECT_GE(k->width(), 64);
        }
    }
    EXPECT_EQ(balk->width(), breedte);
    // Item 0 is the grip and item 9 the first separator.
    EXPECT_EQ(items().first()->size(), QSize(22, 60));
    EXPECT_EQ(items()[9]->size(), QSize(13, 40));

    // A long word widens its button, keeping 6 points free on either side.
    BalkKnop lang("trash", "Prullenbakleegmaker", "", {});
    // The word is measured in the button's own font, 11.5 point DemiBold; width minus word in [12,
    // 13) means 6 on each side plus under a pixel of rounding.
    const qreal woord =
        QFontMetricsF(Stijl::letter(11.5, QFont::DemiBold, &lang)).horizontalAdvance(lang.woord());
    EXPECT_GT(lang.width(), 64);
    EXPECT_GE(lang.width() - woord, 12);
    EXPECT_LT(lang.width() - woord, 13);
}

// At scale 2 a 24 point symbol must be 48 × 48 pixels with ratio 2; every pixel at least half
// opaque must be within 2 of the colour, and there must be more than 20 of them at scale 1 and 80
// at scale 2.
TEST(Iconen, OwnSymbolsSharpInEveryColour) {
    for (const char* naam : {"cursorarrow", "pencil", "highlighter", "eraser", "circle.fill",
                             "arrow.uturn.backward", "arrow.uturn.forward", "trash", "briefcase", "scissors",
                             "lasso", "rectangle.on.rectangle", "xmark", "pencil.tip.crop.circle"}) {
        SCOPED_TRACE(naam);
        EXPECT_TRUE(Iconen::bestaat(naam));
        for (qreal schaal : {1.0, 2.0}) {
            const QPixmap beeld = Iconen::beeld(naam, 24, QColor(12, 138, 87), schaal);
            // Rendered at the device's pixel count, not scaled up afterwards.
            EXPECT_EQ(beeld.size(), QSize(24, 24) * schaal);
            EXPECT_EQ(beeld.devicePixelRatio(), schaal);
            const QImage img = beeld.toImage().convertToFormat(QImage::Format_ARGB32);
            int gekleurd = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    if (qAlpha(p) < 128) continue;
                    ++gekleurd;
                    EXPECT_NEAR(qRed(p), 12, 2);
                    EXPECT_NEAR(qGreen(p), 138, 2);
                    EXPECT_NEAR(qBlue(p), 87, 2);
                }
            EXPECT_GT(gekleurd, 20 * schaal * schaal);
        }
    }

    // An unknown name gives a null pixmap, and the button then shows only its word at the minimum
    // 64 × 60.
    EXPECT_FALSE(Iconen::bestaat("bestaat.niet"));
    EXPECT_TRUE(Iconen::beeld("bestaat.niet", 24, Qt::black, 1).isNull());
    // Without a symbol the button shows only its word.
    BalkKnop zonder("bestaat.niet", "Pen", "Pen", {});
    EXPECT_FALSE(zonder.heeftSymbool());
    EXPECT_EQ(zonder.size(), QSize(64, 60));
}

// The references are drawn before tekenVooruit, so they show what drawing on demand gives.
TEST(Symbols, DrawnAheadOnAWorkerTheyEqualThoseDrawnOnDemandAndGoOnlyToTheSameQuestion) {
    const QColor groen(12, 138, 87), rood(200, 30, 30);
    const auto pixels = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage pen = pixels(Iconen::beeld("pencil", 24, groen, 2));
    const QImage gum = pixels(Iconen::beeld("eraser", 24, groen, 1));
    const QImage rodeGum = pixels(Iconen::beeld("eraser", 24, rood, 1));

    // A symbol drawn ahead is handed out only to a request with the same name, size, colour and
    // scale, and only once.
    Iconen::tekenVooruit({{"pencil", 24, groen, 2}, {"eraser", 24, groen, 1}});
    // Another colour, scale or size is drawn on demand, never handed one drawn ahead.
    EXPECT_EQ(pixels(Iconen::beeld("eraser", 24, rood, 1)), rodeGum);
    EXPECT_EQ(Iconen::beeld("pencil", 24, groen, 1).size(), QSize(24, 24));
    EXPECT_EQ(Iconen::beeld("pencil", 32, groen, 2).size(), QSize(64, 64));
    const QPixmap vooruit = Iconen::beeld("pencil", 24, groen, 2);
    EXPECT_EQ(vooruit.devicePixelRatio(), 2);
    EXPECT_EQ(pixels(vooruit), pen);
    EXPECT_EQ(pixels(Iconen::beeld("eraser", 24, groen, 1)), gum);
    // Taken once; asked again, it is drawn afresh, alike.
    EXPECT_EQ(pixels(Iconen::beeld("pencil", 24, groen, 2)), pen);
}

// Each button must be a pressable Button named by its word; the undo button starts disabled
// because baas has nothing to undo.
TEST_F(BalkTest, AssistiveTechnologySeesButtonsNamedByTheirWordThatItCanPress) {
    maak(); // nothing to undo: that button is disabled
    for (const auto& [symbool, sleutel] :
         {std::pair{"pencil", "pen"}, std::pair{"arrow.uturn.backward", "terug"}}) {
        SCOPED_TRACE(symbool);
        QAccessibleInterface* toegang = QAccessible::queryAccessibleInterface(knop(symbool));
        ASSERT_NE(toegang, nullptr);
        EXPECT_EQ(toegang->role(), QAccessible::Button);
        EXPECT_EQ(toegang->text(QAccessible::Name), Taal::t(sleutel));
        QAccessibleActionInterface* handeling = toegang->actionInterface();
        ASSERT_NE(handeling, nullptr);
        EXPECT_TRUE(handeling->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    QAccessibleInterface* pen = QAccessible::queryAccessibleInterface(knop("pencil"));
    pen->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(baas.oproepen, QStringList{"kies pen"});

    QAccessibleInterface* terug = QAccessible::queryAccessibleInterface(knop("arrow.uturn.backward"));
    EXPECT_TRUE(terug->state().disabled);
    terug->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(baas.oproepen, QStringList{"kies pen"}); // a disabled button does nothing, however pressed
}

TEST_F(BalkTest, AClickOnTheGripLeavesTheToolbarCentredWhenItsMenuButtonComesAndGoes) {
    // The stored place is cleared so the toolbar starts centred in the first screen's visible
    // area, converted to Qt coordinates with the main screen's height.
    Instellingen::wis(Instellingen::balkX);
    Instellingen::wis(Instellingen::balkY);
    const QList<Scherm> schermen = Schermen::lijst();
    ASSERT_FALSE(schermen.isEmpty());
    const QRect zicht = Coords::naarQt(schermen.first().zicht, Schermen::hoofdHoogte()).toRect();
    balk = std::make_unique<Balk>(baas, schermen, Balk::Elders{{}, {}, [](const QRect&) {}});
    balk->show();
    // A click without a move stores the place, but the toolbar was not put anywhere.
    klik(balk->findChild<Greep*>());
    ASSERT_TRUE(Instellingen::getal(Instellingen::balkX));
    // With the menu button shown or hidden, the centre must stay within 1 px of the screen's
    // centre.
    for (bool metMenu : {true, false}) {
        balk->zetMenuKnop(metMenu);
        EXPECT_EQ(balk->menuKnop()->isVisibleTo(balk.get()), metMenu);
        EXPECT_NEAR(balk->geometry().center().x(), zicht.center().x(), 1) << metMenu;
    }
    // Dragged somewhere, it keeps its left edge as it grows.
    balk->move(balk->pos() + QPoint(-300, -200));
    const int links = balk->x();
    klik(balk->findChild<Greep*>());
    balk->zetMenuKnop(true);
    EXPECT_EQ(balk->x(), links);
    Instellingen::wis(Instellingen::balkX);
    Instellingen::wis(Instellingen::balkY);
}
