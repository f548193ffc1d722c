// Overlays on a real X server, driven from outside with xdotool.
#include "app/gereedschap.h"
#include "drawing/laag.h"
#include "support/hulp.h"
#include "support/x11.h"

#include <QPainter>
#include <QPointingDevice>
#include <QProcess>
#include <QTabletEvent>
#include <gtest/gtest.h>

namespace {

// An ordinary window of another application, beneath the overlays.
class Onder : public QWidget {
public:
    int drukken = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++drukken; }
};

// The ink's thickness in points across widget column `x` of a rendered surface.
qreal dikteBij(const QImage& beeld, int x) {
    const qreal s = beeld.devicePixelRatio();
    qreal som = 0;
    for (int y = 0; y < beeld.height(); ++y)
        som += qAlpha(beeld.pixel(int(x * s), y)) > 128;
    return som / s;
}

QImage gerenderd(Tekenvlak* vlak) {
    return vlak->grab().toImage();
}

void tablet(Tekenvlak* vlak, QEvent::Type soort, QPointF plek, qreal druk, bool gumKant) {
    static const QPointingDevice pen(
        "proefpen", 1001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    static const QPointingDevice gum(
        "proefgum", 1002, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const Qt::MouseButtons knoppen = soort == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent e(soort, gumKant ? &gum : &pen, plek, vlak->mapToGlobal(plek), druk, 0, 0, 0, 0, 0,
                   Qt::NoModifier, Qt::LeftButton, knoppen);
    QCoreApplication::sendEvent(vlak, &e);
}

void tabletStreep(Tekenvlak* vlak, const QList<QPointF>& punten, qreal druk, bool gumKant = false) {
    tablet(vlak, QEvent::TabletPress, punten.first(), druk, gumKant);
    for (qsizetype i = 1; i < punten.size(); ++i)
        tablet(vlak, QEvent::TabletMove, punten[i], druk, gumKant);
    tablet(vlak, QEvent::TabletRelease, punten.last(), druk, gumKant);
}

class LaagX11 : public ::testing::Test {
protected:
    void SetUp() override {
        onder.setWindowTitle("onder");
        onder.setGeometry(100, 100, 500, 300);
        onder.show();
        ASSERT_TRUE(X11::zichtbaar(&onder));
        g.maakLagen(); // mapped later, so above
        ASSERT_GE(g.lagen().size(), 1);
        for (Laag* l : g.lagen())
            ASSERT_TRUE(X11::zichtbaar(l));
    }

    Tekenvlak* vlak() { return g.lagen()[0]->vlak(); }

    Onder onder;
    Gereedschap g;
};

} // namespace

TEST_F(LaagX11, PointingLetsClicksThroughAndDrawingToolsCatchThem) {
    ASSERT_TRUE(X11::xdotool({"mousemove", "300", "200", "click", "1"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return onder.drukken == 1; }));

    g.kies(Stuk::pen);
    Hulp::draai(100);
    ASSERT_TRUE(X11::xdotool({"mousemove", "320", "220", "click", "1"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return vlak()->strepen().size() == 1; }));
    EXPECT_EQ(onder.drukken, 1);
    EXPECT_EQ(vlak()->strepen()[0]->punten().size(), 1); // a dot

    g.kies(Stuk::pen); // back to pointing
    Hulp::draai(100);
    ASSERT_TRUE(X11::xdotool({"mousemove", "340", "240", "click", "1"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return onder.drukken == 2; }));
}

TEST_F(LaagX11, MouseDragWithThePenLeavesInkOfMouseWidth) {
    g.kies(Stuk::pen);
    Hulp::draai(100);
    // Pauses between the moves, or they arrive merged into one.
    ASSERT_TRUE(X11::xdotool({"mousemove", "700",       "500",   "mousedown", "1",       "sleep",
                              "0.1",       "mousemove", "800",   "500",       "sleep",   "0.1",
                              "mousemove", "900",       "500",   "sleep",     "0.1",     "mousemove",
                              "1000",      "500",       "sleep", "0.1",       "mouseup", "1"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return vlak()->strepen().size() == 1; }));
    EXPECT_GE(vlak()->strepen()[0]->punten().size(), 3);
    EXPECT_EQ(g.terug().size(), 1);
    const QImage beeld = gerenderd(vlak());
    EXPECT_NEAR(dikteBij(beeld, 850), 4.22, 1.0);
    EXPECT_EQ(beeld.pixelColor(850, 500).rgb(), Gereedschap::kleuren()[0].rgb());
}

TEST_F(LaagX11, HidingInTheMiddleOfAStrokeKeepsItAsInkThatCanBeUndone) {
    // Pen down, draw, hide everything (Control+Alt+B), let go, show again.
    g.kies(Stuk::pen);
    Hulp::draai(100);
    ASSERT_TRUE(X11::xdotool({"mousemove", "700", "600", "mousedown", "1", "sleep", "0.1", "mousemove", "800",
                              "600", "sleep", "0.1", "mousemove", "900", "600"}));
    const QColor inkt = Gereedschap::kleuren()[0];
    ASSERT_TRUE(Hulp::wachtTot([&] { return gerenderd(vlak()).pixelColor(850, 600).rgb() == inkt.rgb(); }));
    g.zetVerborgen(true);
    ASSERT_TRUE(X11::xdotool({"mouseup", "1"})); // reaches the window beneath, not the hidden overlay
    g.zetVerborgen(false);
    ASSERT_TRUE(X11::zichtbaar(g.lagen()[0]));

    ASSERT_EQ(vlak()->strepen().size(), 1);
    EXPECT_GE(vlak()->strepen()[0]->punten().size(), 3);
    EXPECT_EQ(g.terug().size(), 1);
    EXPECT_TRUE(g.heeftInkt());
    EXPECT_EQ(gerenderd(vlak()).pixelColor(850, 600).rgb(), inkt.rgb());

    // Undo takes it away, from the list and from the screen; the next stroke is one of its own.
    g.maakOngedaan();
    EXPECT_TRUE(vlak()->strepen().isEmpty());
    EXPECT_NE(gerenderd(vlak()).pixelColor(850, 600).rgb(), inkt.rgb());
    g.kies(Stuk::pen); // hiding chose pointing
    Hulp::draai(100);
    ASSERT_TRUE(X11::xdotool({"mousemove", "400", "400", "click", "1"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return vlak()->strepen().size() == 1; }));
    EXPECT_EQ(vlak()->strepen()[0]->punten().size(), 1);
    EXPECT_EQ(g.terug().size(), 1);
}

TEST_F(LaagX11, TabletPressureSetsTheWidthAndTheEraserEndErases) {
    g.kies(Stuk::pen);
    tabletStreep(vlak(), {{100, 600}, {200, 600}, {300, 600}}, 1.0);
    tabletStreep(vlak(), {{100, 700}, {200, 700}, {300, 700}}, 0.0);
    ASSERT_EQ(vlak()->strepen().size(), 2);
    const QImage beeld = gerenderd(vlak());
    // Measured in a column crossing only the first or only the second stroke.
    QImage boven = beeld.copy(0, 0, beeld.width(), int(650 * beeld.devicePixelRatio()));
    boven.setDevicePixelRatio(beeld.devicePixelRatio());
    QImage onderHelft = beeld.copy(0, int(650 * beeld.devicePixelRatio()), beeld.width(),
                                   beeld.height() - int(650 * beeld.devicePixelRatio()));
    onderHelft.setDevicePixelRatio(beeld.devicePixelRatio());
    EXPECT_NEAR(dikteBij(boven, 250), 6.2, 1.0);
    EXPECT_NEAR(dikteBij(onderHelft, 250), 2.02, 1.0);

    // The other end of the pen erases, though the pen stays chosen, and draws nothing.
    tabletStreep(vlak(), {{200, 610}, {200, 690}}, 0.5, true);
    EXPECT_TRUE(vlak()->strepen().isEmpty());
    EXPECT_EQ(g.gekozen(), Stuk::pen);
    EXPECT_EQ(g.terug().size(), 4); // two strokes, and two erases at two moments of the drag

    // Turned around again, the tip draws.
    tabletStreep(vlak(), {{100, 800}, {200, 800}}, 0.5);
    EXPECT_EQ(vlak()->strepen().size(), 1);
}

TEST_F(LaagX11, SelectionToolTakesTheKeyboardAndEscapeReturnsToPointing) {
    ASSERT_TRUE(X11::xdotool({"mousemove", "400", "400"}));
    g.kies(Stuk::knip);
    ASSERT_TRUE(Hulp::wachtTot([&] { return g.lagen()[0]->isActiveWindow(); }));
    ASSERT_TRUE(X11::xdotool({"key", "Escape"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return g.gekozen() == Stuk::wijs; }));
}
