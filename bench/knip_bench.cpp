// What a clip costs after the grab: cut, mask, scale, JPEG and Base64 of a
// detailed 1200 × 800 clip, beside a bare JPEG encode of the same pixels.
// Run: build/bench/knip_bench
#include "clip/knipbeeld.h"
#include "clip/knipmaat.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

constexpr QSize clipMaat(1200, 800);
constexpr QPoint clipPlek(300, 150);

// A busy lesson slide: a heading, lines of small text, a picture, a chart, a
// grid and ink; its JPEG at the first rung's quality just fits (about 144,000
// characters).
QImage dia() {
    QImage beeld(clipMaat, QImage::Format_RGB32);
    beeld.fill(QColor(250, 250, 247));
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rnd(3);
    std::uniform_int_distribution<int> kleur(0, 255), woord(2, 9);
    p.fillRect(0, 0, 1200, 70, QColor(23, 44, 73));
    QFont kop = p.font();
    kop.setPixelSize(36);
    kop.setBold(true);
    p.setFont(kop);
    p.setPen(Qt::white);
    p.drawText(30, 50, "Breuken vergelijken: wat is groter?");
    QFont tekst = p.font();
    tekst.setPixelSize(14);
    tekst.setBold(false);
    p.setFont(tekst);
    p.setPen(QColor(30, 30, 30));
    for (int r = 0; r < 8; ++r) {
        QString regel;
        for (int w = 0; w < 11; ++w)
            regel += QString(woord(rnd), QChar('a' + (r * 7 + w * 3) % 26)) + ' ';
        p.drawText(30, 100 + r * 28, regel);
    }
    // A picture: colour running both ways.
    for (int y = 90; y < 560; ++y)
        for (int x = 640; x < 1170; ++x)
            beeld.setPixel(x, y, qRgb(120 + (x - 640) / 5, 90 + (y - 90) / 4, 160 - (x - 640) / 8));
    // A bar chart and a grid of squares.
    for (int i = 0; i < 12; ++i)
        p.fillRect(40 + i * 45, 780 - 30 - (i * 37 % 170), 30, 30 + (i * 37 % 170),
                   QColor(kleur(rnd), kleur(rnd), 200));
    p.setPen(QColor(180, 180, 200));
    for (int x = 640; x < 1170; x += 15)
        p.drawLine(x, 580, x, 780);
    for (int y = 580; y <= 780; y += 15)
        p.drawLine(640, y, 1170, y);
    // Ink across it all.
    p.setPen(QPen(QColor(214, 58, 111), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath inkt(QPointF(60, 620));
    for (int i = 1; i < 40; ++i)
        inkt.lineTo(60 + i * 13, 620 + 40 * std::sin(i * 0.5));
    p.drawPath(inkt);
    p.end();
    return beeld;
}

// The screen the clip comes from: the slide inside a 1920 × 1080 picture.
const QImage& scherm() {
    static const QImage s = [] {
        QImage s(1920, 1080, QImage::Format_RGB32);
        s.fill(QColor(60, 60, 60));
        QPainter(&s).drawImage(clipPlek, dia());
        return s;
    }();
    return s;
}

const QRect snij(clipPlek, clipMaat);
const QRectF doos(0, 0, 1200, 800); // at scale 1

// A freehand outline around most of the clip: 400 points with a wobble.
QList<QPointF> lasso() {
    QList<QPointF> lijn;
    for (int i = 0; i < 400; ++i) {
        const double t = 2 * M_PI * i / 400;
        lijn << QPointF(600 + (560 + 20 * std::sin(9 * t)) * std::cos(t),
                        400 + (370 + 15 * std::sin(7 * t)) * std::sin(t));
    }
    return lijn;
}

// Qt's JPEG writer on the clip's pixels, nothing else: the floor for any pipeline.
void kaleJpeg(benchmark::State& st) {
    const QImage beeld = scherm().copy(snij);
    for (auto _ : st)
        benchmark::DoNotOptimize(
            Knipbeeld::jpeg(beeld, Knipmaat::jpegKwaliteit(Knipmaat::ladder[0].kwaliteit)));
}

// The usual clip: cut from the screen, first rung fits.
void eersteTrede(benchmark::State& st) {
    for (auto _ : st) {
        const auto uitsnede = Knipbeeld::snij(scherm(), snij);
        const auto knipsel = Knipbeeld::maak(*uitsnede, doos, std::nullopt);
        if (!knipsel || knipsel->trede != 0) st.SkipWithError("the first rung should fit");
        benchmark::DoNotOptimize(knipsel);
    }
}

// The same with a freehand outline: the mask on top.
void eersteTredeLasso(benchmark::State& st) {
    const auto lijn = std::optional(lasso());
    for (auto _ : st) {
        const auto uitsnede = Knipbeeld::snij(scherm(), snij);
        benchmark::DoNotOptimize(Knipbeeld::maak(*uitsnede, doos, lijn));
    }
}

// The worst case: nothing fits, so every rung is drawn and encoded, with the mask.
void alleTredes(benchmark::State& st) {
    const auto lijn = std::optional(lasso());
    for (auto _ : st) {
        const auto uitsnede = Knipbeeld::snij(scherm(), snij);
        if (Knipbeeld::maak(*uitsnede, doos, lijn, 0)) st.SkipWithError("nothing should fit");
    }
}

} // namespace

BENCHMARK(kaleJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(eersteTrede)->Unit(benchmark::kMillisecond);
BENCHMARK(eersteTredeLasso)->Unit(benchmark::kMillisecond);
BENCHMARK(alleTredes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const auto k = Knipbeeld::maak(dia(), doos, std::nullopt))
        std::printf("clip: %lld characters at rung %d\n", static_cast<long long>(k->tekst.size()),
                    k->trede + 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
