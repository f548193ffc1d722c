/*
 * Checks the arithmetic of Knipmaat and the picture work of Knipbeeld. That covers the bounding
 * box and the minimum size, mapping global points with y up onto a screen's pixels with y down,
 * the size and quality ladder, and data URLs both ways. It also covers cutting, scaling and lasso
 * masking of a picture, and the search down the ladder for the first JPEG that fits. The helpers
 * make solid or noisy test pictures and compare colours with a margin, since JPEG moves colours
 * slightly.
 */
#include "clip/knipbeeld.h"
#include "clip/knipmaat.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Prints a rectangle as "x,y wxh" so a failed comparison shows readable numbers.
std::string tekst(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A picture full of fine detail: JPEG cannot make it small.
QImage ruis(QSize maat, quint32 zaad) {
    // Every pixel gets a random colour, and the OR sets alpha to opaque; the fixed seed makes the
    // same picture every run.
    QImage beeld(maat, QImage::Format_RGB32);
    QRandomGenerator kans(zaad);
    for (int y = 0; y < maat.height(); ++y) {
        auto* rij = reinterpret_cast<QRgb*>(beeld.scanLine(y));
        for (int x = 0; x < maat.width(); ++x)
            rij[x] = kans.generate() | 0xFF000000u;
    }
    return beeld;
}

QImage effen(QSize maat, QColor kleur) {
    QImage beeld(maat, QImage::Format_RGB32);
    beeld.fill(kleur);
    return beeld;
}

// True when each of red, green and blue is within marge of the expected colour.
bool lijktOp(QRgb a, QColor b, int marge = 40) {
    return std::abs(qRed(a) - b.red()) <= marge && std::abs(qGreen(a) - b.green()) <= marge &&
           std::abs(qBlue(a) - b.blue()) <= marge;
}

} // namespace

// The box spans the smallest and largest x and y of the points. It is big enough only when both
// sides are at least 16: 15 × 300 fails, 16 × 16 passes, and a flat line (height 0) or no points
// at all fails.
TEST(Knipmaat, BoundingBoxAndTheSixteenPointRule) {
    struct Geval {
        QList<QPointF> vorm;
        QRectF doos;
        bool genoeg;
    };
    const Geval gevallen[] = {
        {{{10, 10}, {25, 10}, {25, 310}, {10, 310}}, {10, 10, 15, 300}, false},
        {{{10, 10}, {26, 10}, {26, 26}, {10, 26}}, {10, 10, 16, 16}, true},
        {{{300, 40}, {-20, 90}, {100, -5}}, {-20, -5, 320, 95}, true},
        {{{5, 5}, {200, 5}}, {5, 5, 195, 0}, false}, // a straight horizontal line
        {{}, {}, false},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(Knipmaat::doos(g.vorm), g.doos);
        EXPECT_EQ(Knipmaat::grootGenoeg(Knipmaat::doos(g.vorm)), g.genoeg);
    }
}

// Global points have y up from the primary screen's bottom; the picture of a
// screen has y down from that screen's top, in its own pixels.
TEST(Knipmaat, CutRectangleInTheScreensOwnPixels) {
    // Expected x is (box.x − frame.x) × scale, and expected y is (frame top − box top) × scale,
    // where top = y + height. For the second screen that is (−1000 + 1280) = 280 and (1080 + 1024)
    // − (1500 + 200) = 404. Edges grow outwards to whole pixels: 10.25 × 2 = 20.5 gives 20, and
    // the right edge 26.75 × 2 = 53.5 gives 54, so the width is 34. In the last row 0.1 + 0.2 −
    // 0.3 is a tiny positive value, and it must not add a 17th pixel.
    struct Geval {
        const char* wat;
        QRectF doos, frame;
        qreal schaal;
        QRect uit;
    };
    const Geval gevallen[] = {
        {"primary at scale 2", {100, 200, 300, 200}, {0, 0, 1920, 1080}, 2, {200, 1360, 600, 400}},
        {"primary at scale 1", {0, 0, 16, 16}, {0, 0, 1920, 1080}, 1, {0, 1064, 16, 16}},
        {"second screen left of and above the first",
         {-1000, 1500, 300, 200},
         {-1280, 1080, 1280, 1024},
         1,
         {280, 404, 300, 200}},
        {"same at scale 2", {-1000, 1500, 300, 200}, {-1280, 1080, 1280, 1024}, 2, {560, 808, 600, 400}},
        {"second screen right of and below",
         {2000, -500, 100, 50},
         {1920, -700, 1280, 1024},
         1,
         {80, 774, 100, 50}},
        {"fractions grow to whole pixels",
         {10.25, 20.5, 16.5, 16.25},
         {0, 0, 100, 100},
         2,
         {20, 126, 34, 33}},
        {"scale 1.5", {10, 10, 20, 20}, {0, 0, 100, 100}, 1.5, {15, 105, 30, 30}},
        {"rounding noise adds no pixel", {0.1 + 0.2, 0, 16, 16}, {0.3, 0, 100, 100}, 1, {0, 84, 16, 16}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        EXPECT_EQ(tekst(Knipmaat::snijRechthoek(g.doos, g.frame, g.schaal)), tekst(g.uit));
    }
}

// The expected sizes first shrink the cut so its longer side is at most 1200, then use 1, 1, 0.8,
// 0.65 and 0.5 of that on the five rungs. They round down and never go below 1 pixel: 33 × 17 at
// 0.8 is 26.4 × 13.6, which gives 26 × 13, and 5000 × 3 keeps a height of 1.
TEST(Knipmaat, LadderSizes) {
    struct Geval {
        QSize uitsnede;
        QList<QSize> maten; // one per rung
    };
    const Geval gevallen[] = {
        // 300 × 200 points at scale 2
        {{600, 400}, {{600, 400}, {600, 400}, {480, 320}, {390, 260}, {300, 200}}},
        // 2000 × 1000 points at scale 2
        {{4000, 2000}, {{1200, 600}, {1200, 600}, {960, 480}, {780, 390}, {600, 300}}},
        {{800, 1600}, {{600, 1200}, {600, 1200}, {480, 960}, {390, 780}, {300, 600}}},
        {{1200, 800}, {{1200, 800}, {1200, 800}, {960, 640}, {780, 520}, {600, 400}}},
        {{1, 1}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {{5000, 3}, {{1200, 1}, {1200, 1}, {960, 1}, {780, 1}, {600, 1}}},
        {{33, 17}, {{33, 17}, {33, 17}, {26, 13}, {21, 11}, {16, 8}}},
    };
    for (const Geval& g : gevallen)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Knipmaat::maat(g.uitsnede, Knipmaat::ladder[i].factor), g.maten[i])
                << g.uitsnede.width() << "x" << g.uitsnede.height() << " rung " << i + 1;

    // The JPEG quality expected for each of the five rungs in turn.
    const int kwaliteit[] = {86, 75, 70, 65, 60};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Knipmaat::jpegKwaliteit(Knipmaat::ladder[i].kwaliteit), kwaliteit[i]);
}

TEST(Knipmaat, OutlineInPictureCoordinates) {
    const QRectF doos(100, 100, 200, 100);
    const QList<QPointF> lijn{{100, 100}, {300, 200}, {200, 150}};
    // The box of 200 × 100 points maps onto a 400 × 200 picture, so x doubles and y flips. The
    // bottom-left corner (100,100) lands at (0,200) and the top-right corner at (400,0).
    EXPECT_EQ(Knipmaat::lijnInBeeld(lijn, doos, 400, 200), (QList<QPointF>{{0, 200}, {400, 0}, {200, 100}}));
}

TEST(Knipmaat, DataUrlBothWays) {
    // The explicit length keeps the embedded zero byte, where reading up to the first zero would
    // stop.
    const QByteArray bytes("\xFF\xD8\xFF\xE0 een beetje JPEG \x00\x01", 22);
    const QString url = Knipmaat::dataUrl(bytes);
    EXPECT_TRUE(url.startsWith("data:image/jpeg;base64,"));
    // mid(23) skips the 23 characters of "data:image/jpeg;base64,".
    EXPECT_EQ(url.mid(23), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(Knipmaat::jpegVan(url), bytes);

    // A URL without a comma, or with characters that are not base64 such as "@" or "é", gives no
    // bytes at all.
    EXPECT_FALSE(Knipmaat::jpegVan("geen komma"));
    EXPECT_FALSE(Knipmaat::jpegVan("data:image/jpeg;base64,@@@@"));
    EXPECT_FALSE(Knipmaat::jpegVan("data:image/jpeg;base64,/9j\u00e9"));
}

TEST(Knipbeeld, CutIsClippedToThePicture) {
    const QImage scherm = effen({100, 80}, Qt::red);
    // The cut is clipped to the 100 × 80 picture: from 90,70 only 10 × 10 remains. A cut starting
    // at x = 100, lying wholly before the picture, or with zero width gives nothing.
    EXPECT_EQ(Knipbeeld::snij(scherm, {90, 70, 30, 30})->size(), QSize(10, 10));
    EXPECT_FALSE(Knipbeeld::snij(scherm, {100, 0, 10, 10}));
    EXPECT_FALSE(Knipbeeld::snij(scherm, {-20, -20, 10, 10}));
    EXPECT_FALSE(Knipbeeld::snij(scherm, {10, 10, 0, 5}));
}

TEST(Knipbeeld, BoxClipHasNoWhiteBorder) {
    // A full-picture box drawn at half size must reach every edge in the source colour, with no
    // white left from scaling.
    const QImage uit =
        Knipbeeld::teken(effen({300, 200}, QColor(20, 120, 40)), {150, 100}, {0, 0, 300, 200}, {});
    ASSERT_EQ(uit.size(), QSize(150, 100));
    for (QPoint p : {QPoint(0, 0), QPoint(149, 0), QPoint(0, 99), QPoint(149, 99), QPoint(75, 50)})
        EXPECT_TRUE(lijktOp(uit.pixel(p), QColor(20, 120, 40), 2)) << p.x() << "," << p.y();
}

TEST(Knipbeeld, LassoKeepsEveryRegionItWindsAround) {
    const QColor groen(20, 120, 40);
    const QImage bron = effen({200, 100}, groen);
    // In picture pixels with y down, the global corner (1000,500) is the bottom left, (0,100).
    const QRectF doos(1000, 500, 200, 100); // global points, y up
    struct Geval {
        const char* wat;
        QList<QPointF> lijn;
        QList<QPoint> binnen, buiten; // picture pixels, y down
    };
    // The "twice around" row needs non-zero winding: with an even-odd rule the square wound twice
    // would count as outside and come out white.
    const Geval gevallen[] = {
        {"figure eight",
         {{1000, 500}, {1100, 550}, {1200, 500}, {1200, 600}, {1100, 550}, {1000, 600}},
         {{20, 50}, {180, 50}},
         {{100, 5}, {100, 95}}},
        // Around the same square twice: wound around twice still counts as inside.
        {"twice around",
         {{1050, 520},
          {1150, 520},
          {1150, 580},
          {1050, 580},
          {1050, 520},
          {1150, 520},
          {1150, 580},
          {1050, 580}},
         {{100, 50}},
         {{10, 50}, {190, 10}}},
        {"all on one line", {{1000, 500}, {1100, 550}, {1200, 600}}, {}, {{100, 50}, {10, 90}, {190, 10}}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        const QImage uit = Knipbeeld::teken(bron, bron.size(), doos, g.lijn);
        for (QPoint p : g.binnen)
            EXPECT_TRUE(lijktOp(uit.pixel(p), groen, 2)) << p.x() << "," << p.y();
        for (QPoint p : g.buiten)
            EXPECT_EQ(uit.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
    }
    // A line has no inside: the whole picture is white.
    const QImage lijn = Knipbeeld::teken(bron, bron.size(), doos, gevallen[2].lijn);
    for (int y = 0; y < lijn.height(); ++y)
        for (int x = 0; x < lijn.width(); ++x)
            ASSERT_EQ(lijn.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(Knipbeeld, LadderStopsAtTheFirstRungThatFits) {
    // Plain: the first rung fits at full size.
    const auto plat = Knipbeeld::maak(effen({600, 400}, Qt::blue), {0, 0, 300, 200}, {});
    ASSERT_TRUE(plat);
    EXPECT_EQ(plat->trede, 0);
    EXPECT_EQ(QImage::fromData(*Knipmaat::jpegVan(plat->tekst), "JPEG").size(), QSize(600, 400));

    // Too detailed for the first rungs: a later one is sent.
    const QImage druk = ruis({1200, 800}, 7);
    const auto klein = Knipbeeld::maak(druk, {0, 0, 1200, 800}, {});
    ASSERT_TRUE(klein);
    EXPECT_GE(klein->trede, 2);
    EXPECT_LE(klein->tekst.size(), Knipmaat::maxLengte);
    const QSize maat = Knipmaat::maat({1200, 800}, Knipmaat::ladder[klein->trede].factor);
    EXPECT_EQ(QImage::fromData(*Knipmaat::jpegVan(klein->tekst), "JPEG").size(), maat);
    // and the rung before it really did not fit
    const auto ervoor = Knipbeeld::jpeg(
        Knipbeeld::teken(druk, Knipmaat::maat({1200, 800}, Knipmaat::ladder[klein->trede - 1].factor),
                         {0, 0, 1200, 800}, {}),
        Knipmaat::jpegKwaliteit(Knipmaat::ladder[klein->trede - 1].kwaliteit));
    ASSERT_TRUE(ervoor);
    // 23 characters of prefix plus base64 of n bytes, which takes (n + 2) / 3 × 4 characters. For
    // 3000 bytes that is 23 + 4000 = 4023, and for the rung before the chosen one it must exceed
    // maxLengte.
    EXPECT_GT(23 + (ervoor->size() + 2) / 3 * 4, Knipmaat::maxLengte);

    // Lower rungs keep the outline: outside a diamond stays white at every size.
    const QList<QPointF> ruit{{600, 0}, {1200, 400}, {600, 800}, {0, 400}};
    const auto gemaskerd = Knipbeeld::maak(druk, {0, 0, 1200, 800}, ruit);
    ASSERT_TRUE(gemaskerd);
    EXPECT_GE(gemaskerd->trede, 2);
    const QImage m = QImage::fromData(*Knipmaat::jpegVan(gemaskerd->tekst), "JPEG");
    // Four pixels in from each corner lies outside the diamond, and must still be white after
    // scaling and JPEG.
    for (QPoint hoek : {QPoint(3, 3), QPoint(m.width() - 4, 3), QPoint(3, m.height() - 4),
                        QPoint(m.width() - 4, m.height() - 4)})
        EXPECT_TRUE(lijktOp(m.pixel(hoek), Qt::white, 8)) << hoek.x() << "," << hoek.y();
    // Counts near-white pixels among 40 in the middle row; fewer than 10 shows the noise inside
    // the diamond was kept.
    int wit = 0;
    for (int x = m.width() / 2 - 20; x < m.width() / 2 + 20; ++x)
        wit += lijktOp(m.pixel(x, m.height() / 2), Qt::white, 8);
    EXPECT_LT(wit, 10); // the middle is the busy picture

    // Nothing fits at all: not even the smallest rung of a plain picture within 500 characters.
    EXPECT_FALSE(Knipbeeld::maak(effen({600, 400}, Qt::blue), {0, 0, 300, 200}, {}, 500));
}
