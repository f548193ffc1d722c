// What ink costs on a 1920×1080 screen at scale 2 holding 10, 1,000 or 10,000
// finished strokes of 100 points: each operation with the cache, beside a full
// redraw of the same surface. Run: build/bench/inkt_bench
#include "drawing/baas.h"
#include "drawing/bewaard.h"
#include "drawing/gum.h"
#include "drawing/laag.h"
#include "drawing/lagen.h"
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

// Handwriting-like strokes: 100 points, a few points apart, wandering, all
// below `boven` (points from the bottom).
Strepen maakStrepen(int aantal, unsigned zaad = 7, qreal boven = maat.height()) {
    std::mt19937 rnd(zaad);
    std::uniform_real_distribution<qreal> x(40, maat.width() - 40), y(40, boven - 40), hoek(0, 6.283);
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
            p.setY(std::clamp(p.y(), 0.0, boven));
        }
        uit.append(s);
    }
    return uit;
}

// A surface where the eraser can take exactly one stroke: the random strokes
// keep out of a band along the top of the screen, and one pen stroke of 100
// points, like the others, wanders up from the thick of the ink and ends in
// that band, about 60 points from the nearest other stroke's points. Erasing
// at its end takes it alone, while re-rendering the 240 points of it that
// crossed the ink.
constexpr qreal vrijeBand = 120;

StreepPtr uitloper() {
    std::mt19937 rnd(3);
    std::uniform_real_distribution<qreal> druk(0.05, 1.0), zwaai(-0.5, 0.5);
    auto s = Inkt::nieuweStreep(Stuk::pen, QColor(214, 58, 111));
    QPointF p(900, maat.height() - 360);
    for (int j = 0; j < 100; ++j) {
        s->voegToe(p, druk(rnd));
        p += QPointF(3 * zwaai(rnd), 3.0);
    }
    return s;
}

QPointF uitloperEinde() {
    return uitloper()->punten().last();
}

// `aantal` strokes with the one that reaches into the band at `plek`.
Strepen metUitloper(int aantal, qsizetype plek) {
    Strepen uit = maakStrepen(aantal - 1, 7, maat.height() - vrijeBand);
    uit.insert(plek, uitloper());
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

// Put back on top between rounds as a finished stroke is laid, the stroke
// keeps the tiles beneath it, as the last stroke drawn does.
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
    // A place where the eraser takes exactly one stroke: a stroke's end
    // sticks out of the ink around it more often than its middle.
    QPointF plek;
    bool gevonden = false;
    for (const StreepPtr& s : o.vlak.strepen()) {
        for (qsizetype i : {qsizetype(0), s->punten().size() - 1, qsizetype(50)}) {
            plek = s->punten()[i];
            if ((gevonden = Gum::treffers(o.vlak.strepen(), plek).size() == 1)) break;
        }
        if (gevonden) break;
    }
    st.counters["geraakt"] = double(Gum::treffers(o.vlak.strepen(), plek).size());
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

// Undoing the last stroke when the tiles it was laid on were not kept (the
// budget for them was spent on newer strokes): its pixels are re-rendered.
void ongedaanOnbewaard(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    o.vlak.zetBewaarBudget(0);
    const StreepPtr laatste = o.vlak.strepen().last();
    for (auto _ : st) {
        o.vlak.haalWeg({laatste});
        st.PauseTiming();
        o.vlak.voegToe({laatste});
        st.ResumeTiming();
    }
}

// The eraser takes exactly one stroke, which lies halfway down the list: what
// it covered is re-rendered from the strokes below and above it.
void gumPrecies(benchmark::State& st) {
    BankBaas baas;
    Tekenvlak vlak(baas, maat, schaal);
    const int aantal = int(st.range(0));
    vlak.zetStrepen(metUitloper(aantal, aantal / 2));
    const QPointF plek = uitloperEinde();
    st.counters["geraakt"] = double(Gum::treffers(vlak.strepen(), plek).size());
    baas.stuk = Stuk::gum;
    for (auto _ : st) {
        st.PauseTiming();
        const Strepen voor = vlak.strepen();
        st.ResumeTiming();
        vlak.druk(plek, 0.55, false);
        st.PauseTiming();
        vlak.laatLos();
        if (vlak.strepen().size() != aantal - 1) st.SkipWithError("not exactly one stroke erased");
        vlak.zetStrepen(voor);
        st.ResumeTiming();
    }
}

// The same stroke erased right after it was drawn, the last of the list.
void gumPreciesRecent(benchmark::State& st) {
    BankBaas baas;
    Tekenvlak vlak(baas, maat, schaal);
    const int aantal = int(st.range(0));
    Strepen strepen = metUitloper(aantal, aantal - 1);
    const StreepPtr recent = strepen.takeLast();
    vlak.zetStrepen(strepen);
    vlak.voegToe({recent}); // as a stroke finished with the pen is laid on top
    const QPointF plek = uitloperEinde();
    st.counters["geraakt"] = double(Gum::treffers(vlak.strepen(), plek).size());
    baas.stuk = Stuk::gum;
    for (auto _ : st) {
        vlak.druk(plek, 0.55, false);
        st.PauseTiming();
        vlak.laatLos();
        if (vlak.strepen().size() != aantal - 1) st.SkipWithError("not exactly one stroke erased");
        vlak.voegToe({recent});
        st.ResumeTiming();
    }
}

void volledigeHertekeningUitloper(benchmark::State& st) {
    BankBaas baas;
    Tekenvlak vlak(baas, maat, schaal);
    vlak.zetStrepen(metUitloper(int(st.range(0)), st.range(0) / 2));
    Scherm2x scherm;
    for (auto _ : st)
        scherm.volledig(vlak);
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

// Undoing a clear: the strokes go back on the empty surface.
void ongedaanWis(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        const Strepen weg = o.vlak.neemAlles();
        st.ResumeTiming();
        o.vlak.voegToe(weg);
    }
}

// The same, when the cleared image was not kept: every stroke drawn again.
void ongedaanWisZonderBeeld(benchmark::State& st) {
    Opstelling o(int(st.range(0)));
    const qint64 budget = Bewaarde::gedeeld().budget();
    Bewaarde::gedeeld().zetBudget(0);
    for (auto _ : st) {
        st.PauseTiming();
        const Strepen weg = o.vlak.neemAlles();
        st.ResumeTiming();
        o.vlak.voegToe(weg);
    }
    Bewaarde::gedeeld().zetBudget(budget);
}

// The overlays made anew for the same screen: its ink goes over to the new overlay.
void schermWissel(benchmark::State& st) {
    BankBaas baas;
    Scherm scherm;
    scherm.frame = scherm.zicht = QRectF(QPointF(0, 0), maat);
    scherm.schaal = schaal;
    scherm.naam = "1";
    Lagen lagen;
    lagen.bouw({scherm}, baas, true);
    lagen.lijst().first()->vlak()->zetStrepen(maakStrepen(int(st.range(0))));
    for (auto _ : st) {
        lagen.bouw({scherm}, baas, true);
        st.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    if (lagen.lijst().first()->vlak()->strepen().size() != st.range(0)) st.SkipWithError("ink lost");
}

// A projector's cable comes loose and back while the main screen holds the
// ink: one pass takes the projector's overlay away (its ink is kept) and
// brings it back with its ink. What the event loop stands still for.
void projectorTerug(benchmark::State& st) {
    BankBaas baas;
    Scherm hoofd;
    hoofd.frame = hoofd.zicht = QRectF(QPointF(0, 0), maat);
    hoofd.schaal = schaal;
    hoofd.naam = "1";
    Scherm projector = hoofd;
    projector.frame.moveLeft(maat.width());
    projector.zicht = projector.frame;
    projector.naam = "2";
    Lagen lagen;
    lagen.bouw({hoofd, projector}, baas, true);
    for (Laag* l : lagen.lijst())
        l->vlak()->zetStrepen(maakStrepen(int(st.range(0))));
    for (auto _ : st) {
        lagen.bouw({hoofd}, baas, true);
        lagen.bouw({hoofd, projector}, baas, true);
        st.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    if (lagen.lijst().size() != 2 || lagen.lijst()[1]->vlak()->strepen().size() != st.range(0))
        st.SkipWithError("ink lost");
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
BENCHMARK(ongedaanOnbewaard)->Apply(metAantallen);
BENCHMARK(gumPrecies)->Apply(metAantallen)->Iterations(10);
BENCHMARK(gumPreciesRecent)->Apply(metAantallen);
BENCHMARK(wisScherm)->Apply(metAantallen)->Iterations(10);
BENCHMARK(ongedaanWis)->Apply(metAantallen)->Iterations(10);
BENCHMARK(ongedaanWisZonderBeeld)->Apply(metAantallen)->Iterations(2);
BENCHMARK(schermWissel)->Apply(metAantallen)->Iterations(10);
BENCHMARK(projectorTerug)->Apply(metAantallen)->Iterations(10);
BENCHMARK(gereedschapWissel)->Apply(metAantallen);
BENCHMARK(volledigeHertekening)->Apply(metAantallen)->Iterations(2);
BENCHMARK(volledigeHertekeningUitloper)->Apply(metAantallen)->Iterations(2);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
