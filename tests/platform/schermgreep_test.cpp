// The X11 screen grab's arithmetic and its test for a refused grab.
#include "platform/schermgreep_x11.h"

#include <gtest/gtest.h>

TEST(SchermGreep, PartInPointsCoversEveryPixelAsked) {
    EXPECT_EQ(SchermGreepX11::punten({200, 1360, 600, 400}, 2), QRect(100, 680, 300, 200));
    EXPECT_EQ(SchermGreepX11::punten({201, 1361, 600, 400}, 2), QRect(100, 680, 301, 201));
    EXPECT_EQ(SchermGreepX11::punten({5, 7, 16, 16}, 1), QRect(5, 7, 16, 16));
    EXPECT_TRUE(SchermGreepX11::punten({10, 10, 30, 30}, 1.5).isNull()); // whole screen then
    EXPECT_TRUE(SchermGreepX11::punten({}, 2).isNull());
}

TEST(SchermGreep, OnlyAPictureWithoutAnyLightIsAllBlack) {
    QImage beeld(20, 10, QImage::Format_RGB32);
    beeld.fill(Qt::black);
    EXPECT_TRUE(helemaalZwart(beeld));
    EXPECT_TRUE(helemaalZwart(QImage()));
    beeld.setPixel(19, 9, qRgb(0, 0, 1));
    EXPECT_FALSE(helemaalZwart(beeld));
    QImage alfa(4, 4, QImage::Format_ARGB32);
    alfa.fill(qRgba(0, 0, 0, 0)); // transparent black is still black
    EXPECT_TRUE(helemaalZwart(alfa));
}
