#pragma once

#include "drawing/streep.h"

#include <QImage>
#include <QRegion>
#include <QTransform>
#include <vector>

// The finished strokes of one surface, rendered once into an image at the
// screen's scale (device pixels; the image itself carries no pixel ratio).
// Adding a stroke on top draws only that stroke; taking strokes away
// re-renders only the tiles they covered, drawing there only the segments of
// the remaining strokes that reach those tiles, in list order. The image
// always equals a fresh rendering of the whole list.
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
    // `streep` was appended at the end of the list.
    void legBovenop(const Streep& streep);
    // `weg` left the list, which is now `over`: re-renders what they covered
    // and returns that area in image pixels.
    QRegion haalWeg(const Strepen& over, const Strepen& weg);
    // Everything transparent.
    void leeg();
    // Hands the image over and starts again transparent.
    QImage neemBeeld();
    // Takes an image of this size that shows the list the caller now holds.
    void zetBeeld(QImage beeld);
    // Renders the whole list afresh, spread over threads: the same pixels as herbouw.
    void herbouwVerdeeld(const Strepen& strepen);
    // Swaps images with another of the same size and scale; false when they differ.
    bool wissel(Inktbeeld& ander);

    static constexpr int tegelMaat = 16; // pixels

private:
    // Which tiles of the image are marked.
    class Tegels {
    public:
        Tegels(QSize beeld);
        void markeer(const QRect& px);
        bool raakt(const QRect& px) const;
        QRegion gebied() const;
        // Only rows of tiles from `van` up to (not including) `tot`.
        bool raakt(const QRect& px, int van, int tot) const;
        QRegion gebied(int van, int tot) const;
        int rijen() const { return hoog_; }
        qsizetype tel(int rij) const;
        void alles();

    private:
        bool bereik(const QRect& px, int& x0, int& x1, int& y0, int& y1) const;
        int breed_, hoog_;
        std::vector<unsigned char> aan_;
    };

    QRect naarPixels(const QRectF& punten) const;
    // Clears the marked tiles and draws there what of `strepen` reaches them,
    // in bands of tile rows on several threads when there is enough to do.
    void tekenOpnieuw(const Strepen& strepen, const Tegels& vuil);

    QImage beeld_;
    qreal schaal_;
    QTransform transform_;
};
