// Work held back until the first window is on screen and the event loop is idle.
#include "app/straks.h"
#include "support/hulp.h"
#include "support/x11.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Teller : QWidget {
    int geschilderd = 0;
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        ++geschilderd;
    }
};

} // namespace

TEST(Later, RunsOnceTheWindowHasBeenDrawn) {
    Teller venster;
    venster.resize(200, 60);
    venster.show();
    int keer = 0, geschilderdToen = -1;
    Straks::naEersteBeeld(&venster, [&] {
        ++keer;
        geschilderdToen = venster.geschilderd;
    });
    EXPECT_EQ(keer, 0); // never inside the call
    ASSERT_TRUE(Hulp::wachtTot([&] { return keer == 1; }, 10'000));
    EXPECT_GE(geschilderdToen, 1);
    venster.update();
    Hulp::draai(300);
    EXPECT_EQ(keer, 1);
}

TEST(Later, AHiddenWindowIsNotWaitedFor) {
    Teller venster;
    int keer = 0;
    Straks::naEersteBeeld(&venster, [&] { ++keer; });
    EXPECT_EQ(keer, 0);
    ASSERT_TRUE(Hulp::wachtTot([&] { return keer == 1; }, 1'000));
    EXPECT_EQ(venster.geschilderd, 0);
}
