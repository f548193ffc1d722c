// How long a monitor change holds up the event loop of a running Brimvel: the
// second monitor of the X server (as scripts/xvfb.sh sets it up) goes away and
// comes back, ink on both screens, while a 1 ms timer notes the longest gap
// between its ticks from the change until the overlays follow it and 300 ms
// after. Needs an X server with the two monitors; run bench/schermwissel.sh.
//
//   schermwissel [rounds] [strokes per screen]
#include "app/gereedschap.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

Strepen maakStrepen(QSizeF maat, int aantal, unsigned zaad) {
    std::mt19937 rnd(zaad);
    std::uniform_real_distribution<qreal> x(20, maat.width() - 20), y(20, maat.height() - 20), stap(-4, 4);
    Strepen uit;
    for (int i = 0; i < aantal; ++i) {
        auto s = Inkt::nieuweStreep(i % 10 == 9 ? Stuk::markeer : Stuk::pen, QColor(27, 95, 217));
        QPointF p(x(rnd), y(rnd));
        for (int j = 0; j < 100; ++j, p += QPointF(stap(rnd), stap(rnd)))
            s->voegToe(p, 0.55);
        uit.append(s);
    }
    return uit;
}

struct Stilstand {
    QElapsedTimer klok;
    qint64 vorige = 0, langste = 0;
    QTimer tik;
    Stilstand() {
        klok.start();
        tik.setInterval(1);
        tik.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tik, &QTimer::timeout, [this] {
            const qint64 nu = klok.nsecsElapsed();
            langste = std::max(langste, nu - vorige);
            vorige = nu;
        });
        tik.start();
    }
    void begin() {
        vorige = klok.nsecsElapsed();
        langste = 0;
    }
};

// Runs xrandr without waiting for it, and turns the event loop until `klaar` and 300 ms more.
double wissel(Stilstand& s, const QStringList& argumenten, const std::function<bool()>& klaar) {
    QProcess xrandr;
    xrandr.start("xrandr", argumenten);
    s.begin();
    QElapsedTimer t;
    t.start();
    while (!klaar() && t.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 tot = t.elapsed() + 300;
    while (t.elapsed() < tot)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    xrandr.waitForFinished(5'000);
    return double(s.langste) / 1e6;
}

double mediaan(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rondes = argc > 1 ? std::atoi(argv[1]) : 7;
    const int strepen = argc > 2 ? std::atoi(argv[2]) : 1000;
    Gereedschap& g = Gereedschap::shared();
    g.start();
    if (g.lagen().size() != 2) {
        std::fprintf(stderr, "needs two monitors, found %d\n", int(g.lagen().size()));
        return 1;
    }
    unsigned zaad = 1;
    for (Laag* l : g.lagen())
        l->vlak()->zetStrepen(maakStrepen(l->vlak()->size(), strepen, zaad++));
    Stilstand s;
    std::vector<double> weg, terug;
    for (int i = 0; i < rondes; ++i) {
        weg.push_back(wissel(s, {"--delmonitor", "S"}, [&] { return g.lagen().size() == 1; }));
        terug.push_back(wissel(s, {"--setmonitor", "S", "1280/338x1024/270+1920+0", "none"},
                               [&] { return g.lagen().size() == 2; }));
    }
    std::printf("longest event-loop stall per monitor change, %d strokes a screen, medians of %d (max):\n",
                strepen, rondes);
    std::printf("  monitor removed   %7.1f ms (%.1f)\n", mediaan(weg),
                *std::max_element(weg.begin(), weg.end()));
    std::printf("  monitor back      %7.1f ms (%.1f)\n", mediaan(terug),
                *std::max_element(terug.begin(), terug.end()));
    const bool inkt = g.lagen().size() == 2 && g.lagen()[1]->vlak()->strepen().size() == strepen;
    std::printf("  the second monitor's ink after the last return: %s\n", inkt ? "back" : "lost");
    return 0;
}
