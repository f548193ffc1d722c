// Finished ink is drawn pixel by pixel; re-rendering a part must give there
// exactly what drawing everything gives.
#include "drawing/inktraster.h"
#include "support/hulp.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {

// Wandering strokes of every kind: pens with many points, short pens of one
// or two points (shapes of their own width), highlighters, and points that
// coincide.
Strepen mengeling(QSizeF maat, int aantal, std::mt19937& rnd) {
    // Starts fall anywhere in the area and steps of up to 5 points let strokes run past its edges.
    std::uniform_real_distribution<qreal> x(0, maat.width()), y(0, maat.height()), stap(-5, 5), druk(0, 1);
    Strepen uit;
    for (int i = 0; i < aantal; ++i) {
        auto s = Inkt::nieuweStreep(i % 4 == 3 ? Stuk::markeer : Stuk::pen,
                                    QColor::fromHsv(i * 53 % 360, 200, 190));
        // Point counts cycle with i; for example, i = 3 gives 25 points.
        const int punten = std::array{1, 2, 3, 25, 40}[size_t(i % 5)];
        QPointF p(x(rnd), y(rnd));
        for (int j = 0; j < punten; ++j) {
            s->voegToe(p, druk(rnd));
            // For example, i = 6 is a two-point pen stroke with both points on one spot.
            if (i % 7 != 6) p += QPointF(stap(rnd), stap(rnd)); // else all on one spot
        }
        uit.append(s);
    }
    return uit;
}

// Same premultiplied format the rasteriser draws into, fully transparent.
QImage leeg(QSize maat) {
    QImage beeld(maat, QImage::Format_ARGB32_Premultiplied);
    beeld.fill(Qt::transparent);
    return beeld;
}

} // namespace

TEST(Inktraster, DrawingWithinAnAreaGivesThereWhatDrawingEverythingGives) {
    std::mt19937 rnd(17);
    for (const qreal schaal : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(schaal);
        const QSizeF maat(160, 120);
        // Flips y so surface y points up: at scale 2 with height 120, surface (0, 0) lands on
        // pixel (0, 240).
        const QTransform t(schaal, 0, 0, -schaal, 0, maat.height() * schaal);
        const Strepen strepen = mengeling(maat, 40, rnd);
        QImage alles = leeg((maat * schaal).toSize());
        for (const StreepPtr& s : strepen)
            Inktraster::teken(alles, *s, t, {alles.rect()});

        for (int ronde = 0; ronde < 12; ++ronde) {
            // A rectangle, or scattered pixels (with whole rows and columns)
            // within one: cleared, then everything drawn again there only.
            std::uniform_int_distribution<int> bx(0, alles.width() - 1), by(0, alles.height() - 1);
            // Normalising makes any two corners a valid rectangle, down to a single pixel.
            const QRect rechthoek = QRect(QPoint(bx(rnd), by(rnd)), QPoint(bx(rnd), by(rnd))).normalized();
            // In whole-rectangle rounds this stays unmarked and is not passed; the rectangle alone
            // limits drawing.
            Vlek vlek(rechthoek);
            const bool verspreid = ronde % 2 == 1;
            for (int y = rechthoek.top(); verspreid && y <= rechthoek.bottom(); ++y)
                for (int x = rechthoek.left(); x <= rechthoek.right(); ++x)
                    if (rnd() % 3 == 0 || x == rechthoek.left() + 3 || y == rechthoek.top() + 5)
                        vlek.markeer(x, y);
            QImage deel = alles.copy();
            for (int y = rechthoek.top(); y <= rechthoek.bottom(); ++y)
                for (int x = rechthoek.left(); x <= rechthoek.right(); ++x)
                    if (!verspreid || vlek.rij(y)[x]) deel.setPixel(x, y, 0);
            for (const StreepPtr& s : strepen)
                Inktraster::teken(deel, *s, t, {rechthoek, verspreid ? &vlek : nullptr});
            ASSERT_EQ(Hulp::verschil(deel, alles), 0) << "round " << ronde;
        }
    }
}

TEST(Inktraster, MarkedPixelsHoldEverythingAStrokeChanges) {
    std::mt19937 rnd(23);
    for (const qreal schaal : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(schaal);
        const QSizeF maat(160, 120);
        const QTransform t(schaal, 0, 0, -schaal, 0, maat.height() * schaal);
        // An immediately invoked lambda, so the base of 30 strokes can be const.
        const QImage onder = [&] {
            QImage b = leeg((maat * schaal).toSize());
            for (const StreepPtr& s : mengeling(maat, 30, rnd))
                Inktraster::teken(b, *s, t, {b.rect()});
            return b;
        }();
        for (const StreepPtr& s : mengeling(maat, 20, rnd)) {
            QImage erop = onder.copy();
            Inktraster::teken(erop, *s, t, {erop.rect()});
            // Spans the whole image; `markeer` marks every pixel the stroke may change.
            Vlek vlek(onder.rect());
            Inktraster::markeer(vlek, *s, t);
            const std::vector<int> tegels = Inktraster::tegels(*s, t, onder.size());
            // Ceiling division, so a partial tile at the right edge still counts in the row-major
            // tile index.
            const int perRij = (onder.width() + Vlek::tegel - 1) / Vlek::tegel;
            for (int y = 0; y < onder.height(); ++y)
                for (int x = 0; x < onder.width(); ++x) {
                    // Marks may cover more than the stroke changes; only changed pixels must be
                    // covered.
                    if (erop.pixel(x, y) == onder.pixel(x, y)) continue;
                    ASSERT_TRUE(vlek.rij(y)[x]) << x << "," << y;
                    // `binary_search` requires `tegels` to be sorted ascending.
                    ASSERT_TRUE(std::binary_search(tegels.begin(), tegels.end(),
                                                   y / Vlek::tegel * perRij + x / Vlek::tegel))
                        << x << "," << y;
                    ASSERT_TRUE(Inktraster::grenzen(*s, t).contains(x, y));
                }
        }
    }
}
