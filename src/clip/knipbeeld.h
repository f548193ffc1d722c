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
