// Overlays follow real monitors of the X server being changed.
#include "app/gereedschap.h"
#include "drawing/laag.h"
#include "support/hulp.h"
#include "support/x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

bool xrandr(const QStringList& argumenten) {
    return X11::voerUit("xrandr", argumenten);
}

// The second monitor as the test script sets it up; put back whatever happens.
struct TweedeMonitor {
    ~TweedeMonitor() {
        xrandr({"--delmonitor", "S"});
        Hulp::wachtTot([] { return QGuiApplication::screens().size() == 1; });
        xrandr({"--setmonitor", "S", "1280/338x1024/270+1920+0", "none"});
        Hulp::wachtTot([] {
            return QGuiApplication::screens().size() == 2 &&
                   QGuiApplication::screens()[1]->size().width() == 1280;
        });
    }
};

Laag* laagMetBreedte(const Gereedschap& g, qreal breedte) {
    for (Laag* l : g.lagen())
        if (l->scherm().frame.width() == breedte) return l;
    return nullptr;
}

} // namespace

TEST(SchermenX11, AMonitorThatComesBackAsItWasGetsItsInkBack) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test script sets up two monitors";
    TweedeMonitor terugzetten;
    Gereedschap g;
    g.start();
    ASSERT_EQ(g.lagen().size(), 2);
    EXPECT_EQ(g.lagen()[0]->scherm().frame, QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(g.lagen()[1]->scherm().frame,
              QRectF(1920, 1080 - 1024, 1280, 1024)); // y up from the primary's bottom
    EXPECT_EQ(g.lagen()[1]->geometry(), QRect(1920, 0, 1280, 1024));

    g.kies(Stuk::pen);
    for (Laag* l : g.lagen()) {
        l->vlak()->druk({100, 100}, 0.55, false);
        l->vlak()->sleep({200, 150}, 0.55);
        l->vlak()->laatLos();
    }
    const Strepen hoofdInkt = g.lagen()[0]->vlak()->strepen();
    const Strepen tweedeInkt = g.lagen()[1]->vlak()->strepen();

    // The second monitor goes and comes back with another resolution. (Qt 6.4
    // misses a monitor replaced under the same name in one go, so wait between.)
    ASSERT_TRUE(xrandr({"--delmonitor", "S"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return g.lagen().size() == 1; }, 10000));
    EXPECT_EQ(g.lagen()[0]->vlak()->strepen(), hoofdInkt);
    ASSERT_TRUE(xrandr({"--setmonitor", "S", "1024/270x768/200+1920+0", "none"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return g.lagen().size() == 2 && laagMetBreedte(g, 1024); }, 10000));
    Hulp::draai(300); // let every signal of the change arrive

    EXPECT_EQ(laagMetBreedte(g, 1920)->vlak()->strepen(), hoofdInkt);
    EXPECT_TRUE(laagMetBreedte(g, 1024)->vlak()->strepen().isEmpty());
    EXPECT_EQ(g.terug().size(), 2); // undo still reaches both strokes
    EXPECT_EQ(g.gekozen(), Stuk::pen);
    for (Laag* l : g.lagen())
        EXPECT_TRUE(l->isVisible());

    // The monitor as it was: its ink is back on it, and undo takes it away there.
    ASSERT_TRUE(xrandr({"--delmonitor", "S"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return g.lagen().size() == 1; }, 10000));
    ASSERT_TRUE(xrandr({"--setmonitor", "S", "1280/338x1024/270+1920+0", "none"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return g.lagen().size() == 2 && laagMetBreedte(g, 1280); }, 10000));
    Hulp::draai(300);
    Laag* terug = laagMetBreedte(g, 1280);
    EXPECT_EQ(terug->vlak()->strepen(), tweedeInkt);
    EXPECT_TRUE(terug->isVisible());
    g.maakOngedaan();
    EXPECT_TRUE(terug->vlak()->strepen().isEmpty());
    EXPECT_EQ(laagMetBreedte(g, 1920)->vlak()->strepen(), hoofdInkt);
}
