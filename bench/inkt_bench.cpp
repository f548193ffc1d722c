// What ink costs on a 1920×1080 screen at scale 2 holding 10, 1,000 or 10,000
// finished strokes of 100 points: each operation with the cache, beside a full
// redraw of the same surface. Run: build/bench/inkt_bench
#include "drawing/baas.h"
#include "drawing/gum.h"
#include "drawing/tekenvlak.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <random>

namespace {

class BankBaas : public Baas {
public:
    Stuk stuk = Stuk::pen;
    Stuk gekozen() const override { return stuk; }
    QColor penKleur() const override { return QColor(214, 58, 111); }
    void kies(Stuk s) override { stuk = s; }
    void onthoud(const Stap&) override {}
    void knip(const QList<QPointF>&, bool, const Scherm&) override {}
};

constexpr QSizeF maat(1920, 1080);
constexpr qreal schaal = 2;

// Handwriting-like strokes: 100 points, a few points apart, wandering.
Strepen maakStrepen(int aantal, unsigned zaad = 7) {
    std::mt19937 rnd(zaad);
    std::uniform_real_distribution<qreal> x(40, maat.width() - 40), y(40, maat.height() - 40), hoek(0, 6.283);
    std::uniform_real_distribution<qreal> druk(0.05, 1.0), stap(1.5, 4.0);
    Strepen uit;
    for (int i = 0; i < aantal; ++i) {
        const bool markeer = i % 10 == 9;
        auto s = Inkt::nieuweStreep(markeer ? Stuk::markeer : Stuk::pen, QColor(27, 95, 217));
        QPointF p(x(rnd), y(rnd));
        qreal richting = hoek(rnd);
        for (int j = 0; j < 100; ++j) {
            s->voegToe(p, druk(rnd));
            richting += (hoek(rnd) - 3.14) * 0.2;
            p += QPointF(std::cos(richting), std::sin(richting)) * stap(rnd);
            p.setX(std::clamp(p.x(), 0.0, maat.width()));
            p.setY(std::clamp(p.y(), 0.0, maat.height()));
        }
        uit.append(s);
    }
    return uit;
}

// The window's backing store, as Qt gives it to a paint event.
struct Scherm2x {
    QImage doel{int(maat.width() * schaal), int(maat.height() * schaal), QImage::Format_ARGB32_Premultiplied};
    Scherm2x() { doel.setDevicePixelRatio(schaal); }
    void schilder(const Tekenvlak& v, const QRegion& r) {
        QPainter p(&doel);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRect& stuk : r)
            p.fillRect(stuk, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        v.schilder(p, r);
    }
    void volledig(const Tekenvlak& v) {
        doel.fill(Qt::transparent);
        QPainter p(&doel);
        v.schilderVolledig(p);
    }
};

struct Opstelling {
    BankBaas baas;
    Tekenvlak vlak{baas, maat, schaal};
    Scherm2x scherm;
    explicit Opstelling(int aantal) { vlak.zetStrepen(maakStrepen(aantal)); }
};

void penSleep(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    o.vlak.druk({500, 500}, 0.5, false);
    qreal x = 500;
    int n = 0;
    for (auto _ : st) {
        // A long stroke restarts now and then so it stays the length of a real one.
        if (++n % 200 == 0) {
            st.PauseTiming();
            o.vlak.laatLos();
            o.vlak.haalWeg({o.vlak.strepen().last()});
            o.vlak.druk({500, 500}, 0.5, false);
            x = 500;
            st.ResumeTiming();
        }
        x += 2;
        o.scherm.schilder(o.vlak, o.vlak.sleep({x, 500 + 40 * std::sin(x / 30)}, 0.6));
    }
}

// One move of a slow, long highlighter line or lasso outline of about st.range(0)
// points, over 10 finished strokes: adding the point and repainting what it changed.
QPointF golfPunt(int i) {
    // To and fro across the board, each pass a line lower, in gentle waves,
    // the points evenly about a point apart.
    constexpr qreal stap = 1.2, breedte = 1720;
    const qreal weg = i * stap;
    const int rij = int(weg / breedte);
    const qreal langs = std::fmod(weg, breedte);
    return {rij % 2 == 0 ? 100 + langs : 1820 - langs, 150 + 200 * rij + 40 * std::sin(langs / 80)};
}

QPointF lusPunt(int i, int n) {
    // Round the middle of the screen: n points make three quarters of the way.
    const qreal hoek = i * 4.712 / n;
    return {960 + 800 * std::cos(hoek), 540 + 420 * std::sin(hoek)};
}

void langGebaar(benchmark::State& st, Stuk stuk) {
    Opstelling o(10);
    o.baas.stuk = stuk;
    const int lengte = int(st.range(0));
    const auto punt = [&](int i) { return stuk == Stuk::lasso ? lusPunt(i, lengte) : golfPunt(i); };
    int i = 0;
    const auto begin = [&] {
        o.vlak.druk(punt(0), 0.55, false);
        for (i = 1; i < lengte; ++i)
            o.vlak.sleep(punt(i), 0.55);
        o.scherm.schilder(o.vlak, o.vlak.rect());
    };
    begin();
    for (auto _ : st) {
        // Now and then the gesture starts again, so its length stays about the same.
        if (i >= lengte + 100) {
            st.PauseTiming();
            o.vlak.laatLos();
            if (stuk == Stuk::markeer) o.vlak.haalWeg({o.vlak.strepen().last()});
            begin();
            st.ResumeTiming();
        }
        o.scherm.schilder(o.vlak, o.vlak.sleep(punt(i++), 0.55));
    }
}

void markeerSleep(benchmark::State& st) {
    langGebaar(st, Stuk::markeer);
}

void lassoSleep(benchmark::State& st) {
    langGebaar(st, Stuk::lasso);
}

void volledigeHertekening(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    for (auto _ : st)
        o.scherm.volledig(o.vlak);
}

void ongedaan(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    const StreepPtr laatste = o.vlak.strepen().last();
    for (auto _ : st) {
        o.vlak.haalWeg({laatste}); // what undoing the last stroke does to the surface
        st.PauseTiming();
        o.vlak.voegToe({laatste});
        st.ResumeTiming();
    }
}

void gumEen(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    // A place where the eraser takes exactly one stroke.
    QPointF plek;
    for (const StreepPtr& s : o.vlak.strepen()) {
        plek = s->punten()[50];
        if (Gum::treffers(o.vlak.strepen(), plek).size() == 1) break;
    }
    o.baas.stuk = Stuk::gum;
    for (auto _ : st) {
        st.PauseTiming();
        const Strepen voor = o.vlak.strepen();
        st.ResumeTiming();
        o.vlak.druk(plek, 0.55, false);
        st.PauseTiming();
        o.vlak.laatLos();
        o.vlak.zetStrepen(voor);
        st.ResumeTiming();
    }
}

void wisScherm(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    for (auto _ : st) {
        const Strepen weg = o.vlak.neemAlles();
        o.scherm.schilder(o.vlak, o.vlak.rect());
        st.PauseTiming();
        o.vlak.zetStrepen(weg);
        st.ResumeTiming();
    }
}

void gereedschapWissel(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    bool keuze = false;
    for (auto _ : st) {
        keuze = !keuze;
        o.baas.stuk = keuze ? Stuk::knip : Stuk::pen;
        o.vlak.gereedschapVeranderd();
        o.scherm.schilder(o.vlak, o.vlak.rect());
    }
}

void metAantallen(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(penSleep)->Apply(metAantallen);
BENCHMARK(markeerSleep)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(lassoSleep)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ongedaan)->Apply(metAantallen);
// Putting the ink back after each erase or clear costs a full redraw, outside
// the timing but not outside the run: a fixed number of rounds keeps it short.
BENCHMARK(gumEen)->Apply(metAantallen)->Iterations(10);
BENCHMARK(wisScherm)->Apply(metAantallen)->Iterations(10);
BENCHMARK(gereedschapWissel)->Apply(metAantallen);
BENCHMARK(volledigeHertekening)->Apply(metAantallen)->Iterations(2);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
