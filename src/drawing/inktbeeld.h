#pragma once

#include "drawing/inktraster.h"
#include "drawing/streep.h"

#include <QImage>
#include <QList>
#include <QRegion>
#include <QTransform>
#include <deque>
#include <vector>

// The finished strokes of one surface, rendered once into an image at the
// screen's scale (device pixels; the image itself carries no pixel ratio).
// Adding a stroke on top draws only that stroke, and keeps the tiles it is
// laid on as they were (for the most recent strokes, within a memory budget),
// so that taking it away again puts those tiles back instead of re-rendering.
// Taking away other strokes re-renders only the pixels they covered, drawing
// there only what of the remaining strokes reaches them, in list order. The
// image always equals a fresh rendering of the whole list.
class Inktbeeld {
public:
    // `grootte` in points; the image is grootte × schaal pixels.
    Inktbeeld(QSizeF grootte, qreal schaal);

    const QImage& beeld() const { return beeld_; }
    qreal schaal() const { return schaal_; }
    // From the surface's points (y up) to the image's pixels.
    const QTransform& transform() const { return transform_; }

    // Renders the whole list afresh.
    void herbouw(const Strepen& strepen);
    // The same, spread over threads: the same pixels as herbouw.
    void herbouwVerdeeld(const Strepen& strepen);
    // `streep` was appended at the end of the list.
    void legBovenop(const Streep& streep);
    // A stroke that left the list, and where it stood in it.
    struct Weg {
        qsizetype plek;
        const Streep* streep;
    };
    // `weg` (ascending by place) left the list, which is now `over`:
    // re-renders what they covered and returns that area in image pixels.
    QRegion haalWeg(const Strepen& over, const QList<Weg>& weg);
    // The places in `strepen`, the list this image shows, of the strokes whose
    // ink may reach `gebied` (surface points), ascending. Looked up through
    // cells of the image, so its cost follows the strokes near `gebied`.
    QList<qsizetype> reiken(const Strepen& strepen, const QRectF& gebied);
    // Everything transparent.
    void leeg();
    // Hands the image over and starts again transparent.
    QImage neemBeeld();
    // Takes an image of this size that shows the caller's list of `aantal` strokes.
    void zetBeeld(QImage beeld, qsizetype aantal);
    // Swaps images with another of the same size and scale; false when they differ.
    bool wissel(Inktbeeld& ander);

    // What keeping the tiles under recent strokes costs now, and the most it may.
    qint64 bewaardeBytes() const { return onderBytes_; }
    qint64 bewaarBudget() const { return onderBudget_; }
    void zetBewaarBudget(qint64 bytes);
    // The default: 8 MiB per surface, about a hundred pen strokes at scale 2.
    static constexpr qint64 standaardBudget = qint64(8) << 20;

private:
    // The tiles a stroke was laid on, as they were before it.
    struct Onder {
        const Streep* streep;
        qsizetype plek;
        std::vector<int> tegels; // ascending tile numbers
        std::vector<quint32> pixels;
        qint64 bytes() const { return qint64(pixels.size()) * 4 + qint64(tegels.size()) * 4; }
    };

    QRect tegelRect(int nr) const;
    // Puts an entry's tiles back and draws there what of `over` from `vanaf` on lies above.
    QRegion zetTerug(const Onder& onder, const Strepen& over, qsizetype vanaf);
    // Re-renders the pixels of `vlek`: clears them and draws there what of `strepen` from `vanaf` on reaches
    // them.
    void tekenOpnieuw(const Strepen& strepen, const Vlek& vlek, qsizetype vanaf = 0, bool wis = true);
    void zetGrenzen(const Strepen& strepen);
    // Draws `strepen` within `gebied`, in bands of rows over threads when there is much to do.
    void tekenVerdeeld(const std::vector<const Streep*>& strepen, const QRect& gebied, const Vlek* vlek,
                       qint64 werk);
    void vergeetOnder();
    // The cells of the image a pixel rectangle lies in, clamped to the image.
    QRect vakkenVan(const QRect& px) const;
    void zetInVakken(size_t plek);
    void bouwVakken();
    // Forgets entries after place `na` whose tiles meet `tegels` (ascending).
    void vergeetOnderBoven(qsizetype na, const std::vector<int>& tegels);
    void pasBudgetIn();

    QImage beeld_;
    qreal schaal_;
    QTransform transform_;
    int tegelsBreed_;
    // How many strokes the image shows, as far as it was told.
    qsizetype aantal_ = 0;
    // Where each of them may reach, in pixels: looked through on every
    // change, so kept together in one place. Worked out when first needed
    // after an image was handed in (undoing a clear must stay instant).
    std::vector<QRect> grenzen_;
    bool grenzenBekend_ = true;
    // For each cell of vakMaat pixels, the places of the strokes whose bounds
    // meet it, ascending; built when first needed after the places shifted.
    static constexpr int vakMaat = 128;
    int vakkenBreed_ = 1, vakkenHoog_ = 1;
    std::vector<std::vector<quint32>> vakken_;
    bool vakkenBekend_ = false;
    std::deque<Onder> onder_; // in list order, oldest first
    qint64 onderBytes_ = 0;
    qint64 onderBudget_ = standaardBudget;
};
