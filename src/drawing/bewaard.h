#pragma once

#include "drawing/streep.h"

#include <QImage>
#include <list>
#include <optional>

// Ink images of cleared surfaces, kept so that undoing the clear puts the
// image back instead of drawing every stroke again. An image is found again
// by its surface and the exact strokes it shows, in order. All surfaces share
// one memory budget; the oldest image goes first, and one larger than the
// whole budget is not kept (the strokes are then drawn again).
class Bewaarde {
public:
    static Bewaarde& gedeeld();

    void bewaar(const void* vlak, const Strepen& strepen, QImage beeld);
    // The image of exactly these strokes on this surface, taken out of the store.
    std::optional<QImage> neem(const void* vlak, const Strepen& strepen);
    // The surface is going: its images are of no use any more.
    void vergeet(const void* vlak);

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
    qint64 budget_ = qint64(256) << 20;
    qint64 gebruikt_ = 0;
};
