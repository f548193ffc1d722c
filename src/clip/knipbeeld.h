#pragma once

#include "clip/knipmaat.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

// Turns the picture of a screen into a clip text: the cut, the white outside a
// freehand outline, and the ladder of sizes and qualities down to the first
// data URL that fits. No window or screen is needed.
namespace Knipbeeld {

// The part of `scherm` inside `rechthoek` (clipped to the picture); nothing
// when no pixel of the picture lies inside.
std::optional<QImage> snij(const QImage& scherm, const QRect& rechthoek);

// The cut at `maat` pixels on white, with everything outside `lijn` (the
// outline in global points, with `doos` its bounding box) left white. Regions
// the outline winds around count as inside, also where it crosses itself.
QImage teken(const QImage& uitsnede, QSize maat, const QRectF& doos,
             const std::optional<QList<QPointF>>& lijn);

// Whether the picture shows a selection box's edge around `gebied` (pixels
// of the picture): on each side that lies wholly in the picture and meets
// none of `afgedekt`, the middle line of the `rand` pixels wide band just
// outside holds a pixel of the edge's opaque colour.
bool randGetoond(const QImage& beeld, const QRect& gebied, int rand, QColor kleur,
                 const QList<QRect>& afgedekt);

// Whether two pictures of the same size agree on every pixel of `deel`.
bool gelijk(const QImage& a, const QImage& b, const QRect& deel);

// JPEG at this quality (0 to 100) through Qt's JPEG writer; nothing when it fails.
std::optional<QByteArray> jpeg(const QImage& beeld, int kwaliteit);

struct Knipsel {
    QString tekst; // the data URL
    int trede;     // the rung that fitted, 0 to 4
};
// Walks the ladder; nothing when no rung gives a data URL within `maxLengte` characters.
std::optional<Knipsel> maak(const QImage& uitsnede, const QRectF& doos,
                            const std::optional<QList<QPointF>>& lijn,
                            qsizetype maxLengte = Knipmaat::maxLengte);

} // namespace Knipbeeld
