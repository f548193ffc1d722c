// Notices on the real X server: how long they stay and that clicks pass through.
#include "controls/melding.h"
#include "support/app.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using namespace X11;

TEST(MeldingX11, ANewOneReplacesTheOldAndGetsItsFullThreeSeconds) {
    Gereedschap app(Schermen::lijst);
    app.meld("Eerste bericht");
    QPointer<Melding> eerste = app.melding();
    ASSERT_TRUE(eerste);
    ASSERT_TRUE(zichtbaar(eerste));

    Hulp::draai(1000);
    app.meld("Tweede bericht");
    QPointer<Melding> tweede = app.melding();
    // Looked at once the first one's three seconds are up. Timers due together fire in the order
    // of their deadlines, so on a loaded machine too this comes before the second one's end.
    bool naEersteTijd = false, toenZichtbaar = false;
    QTimer kijk;
    kijk.setSingleShot(true);
    kijk.setTimerType(Qt::PreciseTimer);
    QObject::connect(&kijk, &QTimer::timeout, [&] {
        naEersteTijd = true;
        toenZichtbaar = tweede && tweede->isVisible();
    });
    kijk.start(2100);
    // The first is gone at once, not when its own three seconds are up.
    EXPECT_TRUE(!eerste || !eerste->isVisible());
    ASSERT_TRUE(tweede);
    EXPECT_EQ(tweede->tekst(), "Tweede bericht");
    ASSERT_TRUE(zichtbaar(tweede));

    ASSERT_TRUE(Hulp::wachtTot([&] { return !tweede || !tweede->isVisible(); }, 30'000));
    // Its own three seconds, not the two left of the first one's.
    ASSERT_TRUE(naEersteTijd);
    EXPECT_TRUE(toenZichtbaar);
    EXPECT_FALSE(app.melding());

    // Centred on the first screen, its bottom 130 above the visible bottom.
    app.meld("Plek");
    const QRect zicht = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect g = app.melding()->geometry();
    EXPECT_LE(qAbs(g.center().x() - zicht.center().x()), 1);
    EXPECT_EQ(g.bottom() + 1, zicht.bottom() + 1 - 130);
}

namespace {

// A window that counts the clicks it gets, painted green.
struct Onder : QWidget {
    int kliks = 0;
    Onder() {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
        setAutoFillBackground(true);
        QPalette p;
        p.setColor(QPalette::Window, QColor(0, 200, 0));
        setPalette(p);
    }
    void mousePressEvent(QMouseEvent*) override { ++kliks; }
};

} // namespace

TEST(MeldingX11, ANoticeNeverTakesAClick) {
    Melding* m = new Melding("Klik er maar doorheen", Schermen::lijst());
    QPointer<Melding> melding = m;
    Onder onder;
    onder.setGeometry(m->geometry().adjusted(-20, -20, 20, 20));
    onder.show();
    ASSERT_TRUE(zichtbaar(&onder));
    m->raise();
    // Let the raise reach the server and the compositor draw the result.
    QGuiApplication::sync();
    Hulp::draai(300);

    // The notice really lies on top: its pill, not the green, is on screen.
    const QPoint rand = m->geometry().topLeft() + QPoint(12, m->height() / 2);
    const QImage pixel = QGuiApplication::primaryScreen()->grabWindow(0, rand.x(), rand.y(), 1, 1).toImage();
    EXPECT_LT(pixel.pixelColor(0, 0).green(), 120) << pixel.pixelColor(0, 0).name().toStdString();

    klik(midden(m));
    EXPECT_TRUE(Hulp::wachtTot([&] { return onder.kliks == 1; }));
    EXPECT_TRUE(melding && melding->isVisible());
    delete melding;
}
