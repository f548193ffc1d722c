#pragma once

#include "drawing/streep.h"

#include <QImage>
#include <list>
#include <optional>

// Ink images of cleared surfaces, kept so that undoing the clear puts the
// image back instead of drawing every stroke again. An image is found again
// by its surface and the exact strokes it shows, in order. All surfaces share
// one memory budget; the oldest image goes first, and one larger than the
// whole budget is not kept (the strokes are then drawn again). An image is
// kept only while the undo history holds its clear: the history lets go of
// it (vergeet) when it drops that step.
//
// The budget, 96 MiB, is what a school laptop with 4 GB can spare beside the
// browser and the slides, and still holds the last "clear all" of two 4K
// screens (32 MiB each), or the last eleven clears of a 1920×1080 screen. Only
// the pages that held ink take memory, so the real cost is mostly far less
// than counted. Undoing an older clear draws its strokes again, which costs
// time, not ink.
class Bewaarde {
public:
    static Bewaarde& gedeeld();

    void bewaar(const void* vlak, const Strepen& strepen, QImage beeld);
    // The image of exactly these strokes on this surface, taken out of the store.
    std::optional<QImage> neem(const void* vlak, const Strepen& strepen);
    // The surface is going: its images are of no use any more.
    void vergeet(const void* vlak);
    // No undo reaches the clear of these strokes any more.
    void vergeet(const void* vlak, const Strepen& strepen);
    // Another surface of the same size took over this one's ink.
    void verhuis(const void* van, const void* naar);
    static constexpr qint64 standaardBudget = qint64(96) << 20;

    qint64 budget() const { return budget_; }
    void zetBudget(qint64 bytes);
    qint64 gebruikt() const { return gebruikt_; }

private:
    struct Beeld {
        const void* vlak;
        Strepen strepen;
        QImage beeld;
    };
    void pasIn();

    std::list<Beeld> lijst_; // oldest first
    qint64 budget_ = standaardBudget;
    qint64 gebruikt_ = 0;
};
