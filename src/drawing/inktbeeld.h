#pragma once

#include "drawing/streep.h"

#include <QImage>
#include <QRegion>
#include <QTransform>

// The finished strokes of one surface, rendered once into an image at the
// screen's scale (device pixels; the image itself carries no pixel ratio). Adding a stroke on top draws only that stroke; taking
// strokes away re-renders only the tiles they covered, with just the strokes
// that reach those tiles, in list order. The image always equals a fresh
// rendering of the whole list.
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
    // The tiles `weg` covered; call before or after they leave the list.
    QRegion tegels(const Strepen& weg) const;
    // Re-renders `gebied` (image pixels) from the list as it is now.
    void herteken(const Strepen& strepen, const QRegion& gebied);
    // Everything transparent.
    void leeg();

    static constexpr int tegelMaat = 128; // pixels

private:
    void tekenIn(const Strepen& strepen, const QRegion& gebied);

    QImage beeld_;
    qreal schaal_;
    QTransform transform_;
};
