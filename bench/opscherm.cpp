// What the teacher sees: from input sent through XTest to the changed pixel on
// the root window, X server and compositor included, for a running Brimvel
// beside a bare Qt window that answers the same input by painting the same
// few pixels (the floor), in one run. Needs an X server with a compositor and
// the two monitors of scripts/xvfb.sh; run bench/opscherm.sh.
//
//   opscherm [rounds] [strokes]     (default 7 and 10000)
#include "app/gereedschap.h"
#include "controls/balk.h"
#include "controls/balkknop.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"
#include "platform/coords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

xcb_connection_t* x = nullptr;
xcb_window_t wortel = 0;

quint32 pixel(xcb_connection_t* c, QPoint p) {
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, wortel, qint16(p.x()), qint16(p.y()), 1, 1, ~0u),
        nullptr);
    if (!r) return 0;
    quint32 uit = 0;
    std::memcpy(&uit, xcb_get_image_data(r), std::min<int>(4, xcb_get_image_data_length(r)));
    std::free(r);
    return uit & 0xffffff;
}

void invoer(quint8 soort, quint8 knop, QPoint p = {}) {
    xcb_test_fake_input(x, soort, knop, XCB_CURRENT_TIME, soort == XCB_MOTION_NOTIFY ? wortel : XCB_NONE,
                        qint16(p.x()), qint16(p.y()), 0);
    xcb_flush(x);
}
void beweeg(QPoint p) {
    invoer(XCB_MOTION_NOTIFY, 0, p);
}
void druk() {
    invoer(XCB_BUTTON_PRESS, 1);
}
void laatLos() {
    invoer(XCB_BUTTON_RELEASE, 1);
}

void draai(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Sends `doe` and turns the event loop until the root window's pixel at `plek`
// is no longer what it was; milliseconds, negative when it never changed.
double meet(QPoint plek, const std::function<void()>& doe) {
    draai(150); // nothing of the previous step still under way
    xcb_connection_t* kijker = xcb_connect(nullptr, nullptr);
    const quint32 was = pixel(kijker, plek);
    std::atomic<qint64> gezien{-1};
    std::atomic<bool> stop{false};
    QElapsedTimer klok;
    klok.start();
    std::thread t([&] {
        while (!stop) {
            if (pixel(kijker, plek) != was) {
                gezien = klok.nsecsElapsed();
                return;
            }
        }
    });
    const qint64 begin = klok.nsecsElapsed();
    doe();
    while (gezien < 0 && klok.elapsed() < 5'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    stop = true;
    t.join();
    xcb_disconnect(kijker);
    return gezien < 0 ? -1 : double(gezien - begin) / 1e6;
}

double mediaan(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// The floor: a plain window that answers a press or a drag by painting a small
// square under the pointer, and a click by painting a square at `ver`.
class Kaal : public QWidget {
public:
    QPoint ver;
    bool aan = false;
    QRect vlek;
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!vlek.isNull()) p.fillRect(vlek, aan ? Qt::black : Qt::red);
    }
    void mousePressEvent(QMouseEvent* e) override { teken(e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { teken(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override {}
    void teken(QPoint p) {
        const QRect oud = vlek;
        aan = !aan;
        vlek = QRect(p - QPoint(3, 3), QSize(7, 7));
        update(oud | vlek);
    }
};

Strepen maakStrepen(QSizeF maat, int aantal) {
    std::mt19937 rnd(7);
    std::uniform_real_distribution<qreal> px(40, maat.width() - 40), py(40, maat.height() - 40), stap(-4, 4);
    Strepen uit;
    for (int i = 0; i < aantal; ++i) {
        auto s = Inkt::nieuweStreep(i % 10 == 9 ? Stuk::markeer : Stuk::pen, QColor(27, 95, 217));
        QPointF p(px(rnd), py(rnd));
        for (int j = 0; j < 100; ++j, p += QPointF(stap(rnd), stap(rnd)))
            s->voegToe(p, 0.55);
        uit.append(s);
    }
    return uit;
}

QPoint midden(QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rondes = argc > 1 ? std::atoi(argv[1]) : 7;
    const int aantal = argc > 2 ? std::atoi(argv[2]) : 10000;
    x = xcb_connect(nullptr, nullptr);
    wortel = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    Gereedschap& g = Gereedschap::shared();
    g.start();
    draai(1500);
    Laag* laag = g.lagen().first();
    Tekenvlak* vlak = laag->vlak();
    Balk* balk = g.balk();
    const auto knop = [&](Stuk stuk) {
        for (const auto& [s, k] : balk->stukken())
            if (s == stuk) return k;
        return static_cast<BalkKnop*>(nullptr);
    };
    // Global pixels of a surface point.
    const auto opScherm = [&](QPointF vlakPunt) {
        return laag->geometry().topLeft() + Coords::vlakNaarQt(vlakPunt, vlak->height()).toPoint();
    };

    struct Rij {
        const char* naam;
        std::vector<double> brimvel, kaal;
    };
    Rij pen{"pen move"}, gereedschap{"tool change (pen to clip)"}, terugNaarPen{"tool change (clip to pen)"},
        wis{"clear all"}, ongedaan{"undo of clear"}, gum{"eraser touch"};

    // The floor's runs, with Brimvel's overlays letting the pointer through.
    g.kies(Stuk::wijs);
    Kaal kaal;
    kaal.setGeometry(QRect(QPoint(200, 200), QSize(800, 500)));
    kaal.show();
    draai(1000);
    for (int i = 0; i < rondes; ++i) {
        const QPoint a = kaal.mapToGlobal(QPoint(100 + 40 * i, 100)), b = a + QPoint(0, 30);
        beweeg(a);
        druk();
        pen.kaal.push_back(meet(b, [&] { beweeg(b); }));
        laatLos();
        const QPoint c = kaal.mapToGlobal(QPoint(100 + 40 * i, 300));
        beweeg(c);
        const double klik = meet(c, [&] {
            druk();
            laatLos();
        });
        for (Rij* r : {&gereedschap, &terugNaarPen, &wis, &ongedaan, &gum})
            r->kaal.push_back(klik);
    }
    kaal.hide();
    draai(500);

    // Brimvel: ink on the main screen, then each action through the toolbar or the pointer.
    g.kies(Stuk::pen);
    vlak->zetStrepen(maakStrepen(vlak->size(), aantal));
    draai(1000);
    // Where the selection dim shows: a pixel without ink, in the upper half, away from the toolbar.
    QPoint leeg = opScherm({vlak->width() * 0.5, vlak->height() * 0.75});
    for (int y = 0; y < vlak->height() / 2; y += 7)
        for (int xx = 0; xx < vlak->width(); xx += 7) {
            const QImage& b = vlak->inktbeeld().beeld();
            const qreal s = vlak->inktbeeld().schaal();
            if (qAlpha(b.pixel(int(xx * s), int(y * s))) == 0) {
                leeg = laag->geometry().topLeft() + QPoint(xx, y);
                y = vlak->height();
                break;
            }
        }
    for (int i = 0; i < rondes; ++i) {
        const QPoint a = opScherm({300.0 + 40 * i, 60}), b = a + QPoint(0, -30);
        beweeg(a);
        druk();
        pen.brimvel.push_back(meet(b, [&] { beweeg(b); }));
        laatLos();

        beweeg(midden(knop(Stuk::knip)));
        gereedschap.brimvel.push_back(meet(leeg, [&] {
            druk();
            laatLos();
        }));
        beweeg(midden(knop(Stuk::pen)));
        terugNaarPen.brimvel.push_back(meet(leeg, [&] {
            druk();
            laatLos();
        }));
        draai(500);

        // A pixel with ink: the end of one of the strokes.
        const QPoint inkt = opScherm(vlak->strepen()[aantal / 2]->punten().last());
        beweeg(midden(balk->wisKnop()));
        wis.brimvel.push_back(meet(inkt, [&] {
            druk();
            laatLos();
        }));
        beweeg(midden(balk->terugKnop()));
        ongedaan.brimvel.push_back(meet(inkt, [&] {
            druk();
            laatLos();
        }));

        // The eraser on a stroke among the others, then undone.
        beweeg(midden(knop(Stuk::gum)));
        druk();
        laatLos();
        draai(200);
        const QPoint raak = opScherm(vlak->strepen()[aantal / 3]->punten()[50]);
        beweeg(raak);
        gum.brimvel.push_back(meet(raak, [&] {
            druk();
            laatLos();
        }));
        g.maakOngedaan();
        g.kies(Stuk::pen);
    }

    std::printf(
        "on screen, XTest input to the changed root-window pixel, %d strokes on 1920 x 1080, medians of %d\n",
        aantal, rondes);
    std::printf("%-30s %12s %12s\n", "", "Brimvel (ms)", "floor (ms)");
    for (const Rij* r : {&pen, &gereedschap, &terugNaarPen, &wis, &ongedaan, &gum})
        std::printf("%-30s %12.1f %12.1f\n", r->naam, mediaan(r->brimvel), mediaan(r->kaal));
    std::printf("(-1: the pixel never changed)\n");
    return 0;
}
