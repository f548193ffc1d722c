// When the web process is asked whether it lives: only while something waits on it.
#include "site/hartslag.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Hartslag, AsksOnlyWhileSomethingWaitsOnTheWebProcess) {
    int vragen = 0, stil = 0;
    Hartslag h(40ms, {.vraag = [&] { ++vragen; }, .stil = [&] { ++stil; }});

    // Connected, nothing waits: no clock runs, so an idle Brimvel sleeps.
    h.begin();
    EXPECT_FALSE(h.actief());

    // A request or window: asked now and then, and a silence is a hang.
    h.zetNodig(true);
    EXPECT_TRUE(h.actief());
    while (vragen == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    h.gehoord();
    EXPECT_TRUE(h.actief());

    // Nothing waits any more: the next question is not asked, an open one still counts.
    h.zetNodig(false);
    EXPECT_FALSE(h.actief());
    h.zetNodig(true);
    while (stil == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(stil, 1);
    EXPECT_FALSE(h.actief());

    // Needed before the web process connects: asked once it does.
    h.stop();
    h.begin();
    EXPECT_TRUE(h.actief());
    h.stop();
    EXPECT_FALSE(h.actief());
}
