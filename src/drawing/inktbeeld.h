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

    static constexpr int tegelMaat = 16; // pixels

private:
    // Which tiles of the image are marked.
    class Tegels {
    public:
        Tegels(QSize beeld);
        void markeer(const QRect& px);
        bool raakt(const QRect& px) const;
        QRegion gebied() const;

    private:
        bool bereik(const QRect& px, int& x0, int& x1, int& y0, int& y1) const;
        int breed_, hoog_;
        std::vector<unsigned char> aan_;
    };

    QRect naarPixels(const QRectF& punten) const;

    QImage beeld_;
    qreal schaal_;
    QTransform transform_;
};
