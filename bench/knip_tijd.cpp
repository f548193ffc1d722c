// How long the teacher waits between letting go of a selection and seeing the
// send panel, the grab of the screen included, with the whole clip path of a
// running Brimvel. Needs an X server with a compositor; bench/knip_tijd.sh
// starts one of 3840 × 2160 pixels and runs this at scale 2 (1920 × 1080 points).
//
//   knip_tijd [rounds]
#include "app/gereedschap.h"
#include "clip/knipbaas.h"
#include "clip/knipper.h"
#include "clip/paneel.h"
#include "platform/schermgreep_x11.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace {

// The bench turns the event loop by hand, not from exec(): objects given up
// with deleteLater (the panel of the clip before) go only when asked.
void draai(int ms) {
    // Each turn handles events for at most 5 ms, deletes what was given up with deleteLater, and
    // sleeps half a millisecond, so the loop does not spin at full speed while it waits.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::usleep(500);
    }
}

// Turns the event loop until `klaar` holds or `ms` have passed. `klaar` is asked once more at the
// end, so a condition met during the last turn still counts; false means the time ran out.
bool wachtTot(const std::function<bool()>& klaar, int ms) {
    QElapsedTimer t;
    t.start();
    while (!klaar() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return klaar();
}

// Notes when the newest send panel paints for the first time.
class Klok : public QObject {
public:
    // One clock for the whole run: `los` and `getoond` are readings on it in ms, and -1 means not
    // yet. `gemeten` is the panel already timed; the QPointer turns null once that panel is
    // deleted.
    QElapsedTimer tijd;
    qint64 los = -1, getoond = -1;
    QPointer<PaneelVenster> gemeten;

    bool eventFilter(QObject* o, QEvent* e) override {
        // Only the first paint after main resets `getoond` to -1 is stamped; every later paint in
        // the round passes untouched.
        if (e->type() == QEvent::Paint && getoond < 0) {
            auto* w = qobject_cast<QWidget*>(o);
            PaneelVenster* v = Paneel::venster();
            // A paint of any widget inside the newest panel counts. A panel measured in an earlier
            // round is skipped, so its late repaints are not taken for the new one. Returning
            // false lets every paint go through.
            if (w && v && w->window() == v && v != gemeten) {
                getoond = tijd.elapsed();
                gemeten = v;
            }
        }
        return false;
    }
};

// The phases of one clip, in ms after mouse-up.
struct Fasen {
    // All phases are ms after `los`, with -1 for not reached; `grepen` counts how often the grab
    // ran for one clip.
    qint64 gekozen = -1, verborgen = -1, greepBegin = -1, greepEind = -1, toonBegin = -1, toonEind = -1;
    int grepen = 0;
};

// The controller as the capture sees it, with a clock on each call.
struct KlokBaas : KnipBaas {
    // Every call goes to `echt` first, and the stamp is taken after it returns, so each time
    // includes the real controller's work.
    KnipBaas& echt;
    const QElapsedTimer& tijd;
    qint64& los;
    Fasen& f;
    KlokBaas(KnipBaas& e, const QElapsedTimer& t, qint64& l, Fasen& fasen)
        : echt(e), tijd(t), los(l), f(fasen) {}
    void kies(Stuk s) override {
        echt.kies(s);
        f.gekozen = tijd.elapsed() - los;
    }
    void meld(const QString& t) override { echt.meld(t); }
    QList<QRect> verbergVoorOpname(const QRect& gebied) override {
        QList<QRect> weg = echt.verbergVoorOpname(gebied);
        f.verborgen = tijd.elapsed() - los;
        return weg;
    }
    void terugNaOpname() override { echt.terugNaOpname(); }
};

struct KlokGreep : SchermGreepX11 {
    const QElapsedTimer& tijd;
    qint64& los;
    Fasen& f;
    KlokGreep(const QElapsedTimer& t, qint64& l, Fasen& fasen) : tijd(t), los(l), f(fasen) {}
    Foto grijp(QScreen* scherm, const QRect& gebied) override {
        // Only the first grab sets `greepBegin`, while each grab moves `greepEind` and adds to
        // `grepen`; their difference therefore spans every grab of the clip.
        if (f.greepBegin < 0) f.greepBegin = tijd.elapsed() - los;
        Foto uit = SchermGreepX11::grijp(scherm, gebied);
        f.greepEind = tijd.elapsed() - los;
        ++f.grepen;
        return uit;
    }
};

// The floor: a bare Qt window over the screen that takes the same drag and, at
// the mouse-up, grabs the same area, makes the same JPEG at the same size and
// shows it in a plain window. Brimvel's clip is measured against this.
class Kaal : public QWidget {
public:
    const QElapsedTimer& tijd;
    qint64 los = -1, getoond = -1;
    QPoint begin;
    QLabel* toon = nullptr;

    explicit Kaal(const QElapsedTimer& t) : tijd(t) {
        // The window bypasses the window manager and is drawn without a frame, so it lies over the
        // screen at once like an overlay.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o == toon && getoond < 0 && los >= 0) getoond = tijd.elapsed();
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A nearly transparent fill over every pixel keeps the slide visible under the drag while
        // the window still paints its whole area.
        QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.004f));
    }
    void mousePressEvent(QMouseEvent* e) override { begin = e->position().toPoint(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        los = tijd.elapsed();
        // Normalizing makes the rectangle the same whichever way the drag goes, from either
        // corner.
        const QRect gebied = QRect(begin, e->position().toPoint()).normalized();
        const QImage beeld =
            screen()->grabWindow(0, gebied.x(), gebied.y(), gebied.width(), gebied.height()).toImage();
        // Fits inside 1200 × 1200 and never enlarges: a 1000 × 500 grab scales up to 1200 × 600,
        // then is bounded back to 1000 × 500; a 2000 × 1000 grab becomes 1200 × 600.
        const QSize maat =
            beeld.size().scaled(QSize(1200, 1200), Qt::KeepAspectRatio).boundedTo(beeld.size());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter schrijver(&buffer, "jpeg");
        schrijver.setQuality(86);
        schrijver.write(beeld.scaled(maat, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32));
        const QByteArray tekst = "data:image/jpeg;base64," + bytes.toBase64();
        // The previous label is deleted directly, and the new one gets the filter, so its first
        // paint sets `getoond`.
        delete toon;
        toon = new QLabel;
        toon->installEventFilter(this);
        // The picture is decoded back from the Base64 text, so the floor pays for both encoding
        // and decoding before anything shows.
        const QImage terug =
            QImage::fromData(QByteArray::fromBase64(tekst.mid(tekst.indexOf(',') + 1)), "JPEG");
        toon->setPixmap(
            QPixmap::fromImage(terug.scaled(556, 230, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        toon->show();
    }
};

// This process's resident memory in kB.
qint64 rss() {
    // A line such as "VmRSS:   123456 kB" loses its label, its spaces and its unit, which leaves
    // the number; -1 when the file or the line is missing.
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& regel : f.readAll().split('\n'))
        if (regel.startsWith("VmRSS:")) return regel.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The list is taken by copy, so the caller's order stays. With an even count the upper middle is
// taken: four values give index 2, the third smallest. -1 when empty.
qint64 mediaan(QList<qint64> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

// Something worth grabbing under the overlays: a lesson slide over the whole
// screen, a heading, some lines of text and a few coloured blocks.
QLabel* achtergrond(QScreen* scherm) {
    const QSize maat = scherm->geometry().size();
    // The image is built in device pixels but carries the ratio, so drawing happens in points:
    // 1920 × 1080 points at scale 2 fill 3840 × 2160 pixels.
    QImage beeld(maat * scherm->devicePixelRatio(), QImage::Format_RGB32);
    beeld.setDevicePixelRatio(scherm->devicePixelRatio());
    beeld.fill(QColor(250, 250, 247));
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, maat.width(), 90, QColor(23, 44, 73));
    QFont f = p.font();
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(40, 62, "Hoe groot is een breuk?");
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(30, 30, 30));
    for (int r = 0; r < 14; ++r)
        p.drawText(60, 160 + r * 44,
                   QString("Regel %1: drie kwart is meer dan twee derde, klopt dat?").arg(r + 1));
    const QColor kleuren[] = {QColor(214, 58, 111), QColor(27, 95, 217), QColor(12, 138, 87),
                              QColor(240, 180, 40)};
    for (int i = 0; i < 8; ++i)
        p.fillRect(1000 + (i % 4) * 200, 200 + (i / 4) * 260, 170, 220, kleuren[i % 4]);
    p.end();
    auto* label = new QLabel;
    label->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    label->setPixmap(QPixmap::fromImage(beeld));
    label->setGeometry(scherm->geometry());
    label->show();
    return label;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brimvel-bench");
    QApplication::setApplicationName("Brimvel-bench");
    // Closing the panel or hiding the floor window must not ask the application to quit between
    // rounds.
    QApplication::setQuitOnLastWindowClosed(false);
    // At least one round; a non-numeric argument gives 0, which becomes 1.
    const int rondes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QScreen* scherm = QGuiApplication::primaryScreen();
    const qreal s = scherm->devicePixelRatio();
    std::printf("screen %dx%d points at scale %.1f\n", scherm->geometry().width(),
                scherm->geometry().height(), s);

    Klok klok;
    klok.tijd.start();
    // An application-wide filter sees the paint of every widget, so a new panel is caught without
    // knowing it in advance.
    app.installEventFilter(&klok);

    Fasen f;
    KlokGreep greep(klok.tijd, klok.los, f);
    std::unique_ptr<KlokBaas> baas;
    std::unique_ptr<Knipper> knipper;
    Diensten diensten;
    // `los` is stamped where the selection is handed over, at mouse-up. `knipper` is created
    // further down, before any clip can come in.
    diensten.knip = [&](const QList<QPointF>& vorm, bool lasso, const Scherm& sch) {
        klok.los = klok.tijd.elapsed();
        knipper->knip(vorm, lasso, sch);
    };
    Gereedschap g(Schermen::lijst, {"brimvel", "--stil"}, diensten);
    // The capture talks to `g` only through this timing wrapper, and grabs only through `greep`.
    baas = std::make_unique<KlokBaas>(g, klok.tijd, klok.los, f);
    Knipper::Opties opties;
    opties.toon = [&](const QString& beeld) {
        f.toonBegin = klok.tijd.elapsed() - klok.los;
        Paneel::toon(beeld);
        f.toonEind = klok.tijd.elapsed() - klok.los;
    };
    knipper = std::make_unique<Knipper>(*baas, greep, opties);
    QLabel* onder = achtergrond(scherm);
    // The slide is given time to show before Brimvel's overlays start over it.
    draai(300);
    g.start();
    g.zetVerborgen(false);
    draai(500);

    Kaal kaal(klok.tijd);
    kaal.setGeometry(scherm->geometry());
    QList<qint64> tijden, vloer, kies, wacht, grijp, maak, toon, verf, aantal;
    qint64 rssNa10 = -1;
    for (int i = 0; i < rondes; ++i) {
        if (i == 10) rssNa10 = rss();
        // What Brimvel does while nobody waits (a while after a clip): the next
        // panel is built ahead of time. Here, outside both measured windows.
        Paneel::bereidVoor();
        draai(50);
        g.kies(Stuk::knip);
        draai(150);
        // Cleared before the input goes out, so a stamp from the round before cannot count.
        klok.los = klok.getoond = -1;
        // 1000 × 500 points near the middle, in the X server's pixels.
        const auto px = [s](int punt) { return QString::number(int(punt * s)); };
        QProcess sleep;
        sleep.start("xdotool", {"mousemove", px(400 + i), px(250), "mousedown", "1", "mousemove", px(900),
                                px(500), "mousemove", px(1400), px(750), "mouseup", "1"});
        // A paint seen while `los` stays -1 means no clip passed through the service, so the round
        // is not counted.
        if (!wachtTot([&] { return klok.getoond >= 0; }, 10000) || klok.los < 0) {
            std::fprintf(stderr, "round %d: no panel\n", i + 1);
            return 1;
        }
        // Waits for xdotool to end, so its input cannot spill into the next measurement.
        wachtTot([&] { return sleep.state() == QProcess::NotRunning; }, 5000);
        const qint64 totaal = klok.getoond - klok.los;
        tijden << totaal;
        kies << f.gekozen;
        wacht << f.greepBegin;
        aantal << f.grepen;
        grijp << f.greepEind - f.greepBegin;
        // From the end of the last grab to the opening of the panel: the cut and the encode.
        maak << f.toonBegin - f.greepEind;
        toon << f.toonEind - f.toonBegin;
        verf << totaal - f.toonEind;
        // Phases are filled afresh in every round.
        f = Fasen{};
        if (PaneelVenster* v = Paneel::venster()) v->close();
        draai(100);

        // The floor, right after on the same server.
        kaal.los = kaal.getoond = -1;
        kaal.show();
        kaal.raise();
        draai(150);
        QProcess kaalSleep;
        kaalSleep.start("xdotool", {"mousemove", px(400 + i), px(250), "mousedown", "1", "mousemove", px(900),
                                    px(500), "mousemove", px(1400), px(750), "mouseup", "1"});
        if (!wachtTot([&] { return kaal.getoond >= 0; }, 10000)) {
            std::fprintf(stderr, "round %d: the bare window showed nothing\n", i + 1);
            return 1;
        }
        wachtTot([&] { return kaalSleep.state() == QProcess::NotRunning; }, 5000);
        vloer << kaal.getoond - kaal.los;
        kaal.hide();
        // Clearing the pointer keeps the next mouse-up from deleting this label a second time.
        delete std::exchange(kaal.toon, nullptr);
        draai(100);
    }
    // Medians are taken on copies; `tijden` is sorted only afterwards, for its fastest and
    // slowest.
    const qint64 m = mediaan(tijden), v = mediaan(vloer);
    std::sort(tijden.begin(), tijden.end());
    std::printf("mouse-up to panel painted, %d rounds: median %lld ms, fastest %lld ms, slowest %lld ms\n",
                rondes, static_cast<long long>(m), static_cast<long long>(tijden.first()),
                static_cast<long long>(tijden.last()));
    // The ratio is printed as 0 when the floor's median is not positive.
    std::printf(
        "floor (a bare Qt window: grab the same area, the same JPEG, shown in a window): median %lld ms; "
        "ratio %.2f\n",
        static_cast<long long>(v), v > 0 ? double(m) / double(v) : 0.0);
    std::printf("median per phase (ms): until the first grab %lld, grabs until one counts %lld, cut and "
                "encode %lld, open the panel %lld, until it paints %lld; back to pointing done %lld after "
                "mouse-up\n",
                static_cast<long long>(mediaan(wacht)), static_cast<long long>(mediaan(grijp)),
                static_cast<long long>(mediaan(maak)), static_cast<long long>(mediaan(toon)),
                static_cast<long long>(mediaan(verf)), static_cast<long long>(mediaan(kies)));
    // `rondes` is at least 1, so `aantal` is never empty here.
    std::printf("grabs per clip: median %lld, most %lld\n", static_cast<long long>(mediaan(aantal)),
                static_cast<long long>(*std::max_element(aantal.begin(), aantal.end())));
    // The first memory reading is taken at clip 10, so the comparison is printed only when more
    // than 20 rounds ran.
    if (rondes > 20)
        std::printf("resident memory after clip 10: %lld kB, after clip %d: %lld kB (bare rounds included)\n",
                    static_cast<long long>(rssNa10), rondes, static_cast<long long>(rss()));
    delete onder;
    return 0;
}
