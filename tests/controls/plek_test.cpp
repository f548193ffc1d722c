#include "controls/plek.h"

#include <gtest/gtest.h>

namespace {

// Global points, y upwards. The first screen has a dock 50 high and a menu bar
// 25 high; the second stands to its right, its top level with the first's.
Scherm scherm(QRectF frame, QRectF zicht) {
    Scherm s;
    s.frame = frame;
    s.zicht = zicht;
    return s;
}
const Scherm eerste = scherm({0, 0, 1920, 1080}, {0, 50, 1920, 1005});
const Scherm tweede = scherm({1920, 56, 1280, 1024}, {1920, 56, 1280, 1024});
const QSizeF balk(953, 72);
// Centred on the first screen's visible frame, 12 above its bottom.
const QPointF standaard(960 - 953 / 2.0, 50 + 12);

} // namespace

TEST(Plek, TheToolbarStandsWhereItWasStoredOrElseBottomCentre) {
    struct Geval {
        const char* wat;
        std::optional<QPointF> bewaard;
        QList<Scherm> schermen;
        std::optional<QPointF> verwacht;
    };
    const QList<Geval> gevallen = {
        {"nothing stored", std::nullopt, {eerste, tweede}, standaard},
        {"on the first screen", QPointF(300, 400), {eerste, tweede}, QPointF(300, 400)},
        {"30 from the left edge", QPointF(30, 400), {eerste, tweede}, standaard},
        {"30 from the bottom edge", QPointF(300, 30), {eerste, tweede}, standaard},
        // Kept, but off the dock the visible frame leaves out.
        {"exactly 40 from the lower-left corner, on the dock",
         QPointF(40, 40),
         {eerste, tweede},
         QPointF(40, 50)},
        {"its top under the menu bar", QPointF(300, 1000), {eerste, tweede}, QPointF(300, 1055 - 72)},
        {"its right end past the screen", QPointF(1500, 400), {eerste, tweede}, QPointF(1920 - 953, 400)},
        {"exactly 40 from the right edge", QPointF(1880, 400), {eerste, tweede}, standaard},
        {"near the seam between the screens", QPointF(1930, 400), {eerste, tweede}, standaard},
        {"on the second screen", QPointF(2200, 300), {eerste, tweede}, QPointF(2200, 300)},
        {"on the second screen, its right end off it",
         QPointF(2300, 300),
         {eerste, tweede},
         QPointF(3200 - 953, 300)},
        {"on the second screen, now unplugged", QPointF(2300, 300), {eerste}, standaard},
        {"off every screen", QPointF(-500, 300), {eerste, tweede}, standaard},
        {"no screens, nothing stored", std::nullopt, {}, std::nullopt},
        {"no screens, a stored place", QPointF(300, 400), {}, std::nullopt},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        EXPECT_EQ(Plek::balk(g.bewaard, balk, g.schermen), g.verwacht);
    }
}

TEST(Plek, TheNoticeIsCentredAboveTheToolbar) {
    const QSizeF melding(300, 44);
    const auto hoek = Plek::melding(melding, {eerste, tweede});
    ASSERT_TRUE(hoek);
    EXPECT_EQ(*hoek, QPointF(960 - 150, 50 + 130));
    // Clear of a toolbar in its default place.
    EXPECT_GE(hoek->y(), standaard.y() + balk.height());

    // A text wider than the screen still centres, off both edges.
    const auto breed = Plek::melding(QSizeF(2400, 44), {eerste});
    ASSERT_TRUE(breed);
    EXPECT_EQ(breed->x(), -240);

    EXPECT_FALSE(Plek::melding(melding, {}));
}

TEST(Plek, CornerToQtAndBack) {
    // A window 72 high, 12 above the bottom of a primary screen 1080 high, has
    // its Qt top 996 down.
    EXPECT_EQ(Plek::naarQt({100, 12}, {953, 72}, 1080), QPoint(100, 996));
    EXPECT_EQ(Plek::vanQt(QRect(100, 996, 953, 72), 1080), QPointF(100, 12));
    // On a screen above the primary one, y is larger than the primary's height.
    EXPECT_EQ(Plek::naarQt({50, 1500}, {10, 10}, 1080), QPoint(50, -430));
    EXPECT_EQ(Plek::vanQt(QRect(50, -430, 10, 10), 1080), QPointF(50, 1500));
}
