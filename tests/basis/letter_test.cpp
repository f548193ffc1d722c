#include "basis/letter.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage apparaat(int dpi) {
    QImage beeld(10, 10, QImage::Format_ARGB32);
    const int perMeter = qRound(dpi / 0.0254);
    beeld.setDotsPerMeterX(perMeter);
    beeld.setDotsPerMeterY(perMeter);
    return beeld;
}

} // namespace

// A design point is a logical pixel: type of the same design size is as tall on a device of any
// logical resolution, and as tall as type set in pixels of that size.
TEST(Letter, DesignPointsAreLogicalPixels) {
    for (const qreal punten : {11.5, 14.0, 16.0}) {
        QFont inPixels = Letter::systeem(punten, QFont::Medium, nullptr);
        inPixels.setPixelSize(qRound(punten));
        for (const int dpi : {72, 96, 144, 192}) {
            SCOPED_TRACE(std::to_string(punten) + " points at " + std::to_string(dpi) + " dpi");
            const QImage beeld = apparaat(dpi);
            const QFont f = Letter::systeem(punten, QFont::Medium, &beeld);
            EXPECT_EQ(f.weight(), QFont::Medium);
            if (qRound(punten) == punten) {
                EXPECT_NEAR(QFontMetricsF(f, &beeld).height(), QFontMetricsF(inPixels, &beeld).height(), 0.5);
            }
        }
    }
}
