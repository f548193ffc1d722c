#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

// The arithmetic of a clip, apart from any screen or window: which part of a
// screen's picture a selection covers, and the sizes and qualities it is tried at.
namespace Knipmaat {

// Both sides of a selection must be at least this many points.
inline constexpr qreal minimum = 16;
// The longest side of a picture, in pixels, before the size factor of a rung.
inline constexpr int langsteZijde = 1200;
// The whole data URL, prefix included, in characters.
inline constexpr qsizetype maxLengte = 150'000;
inline constexpr const char* prefix = "data:image/jpeg;base64,";

// One rung of the ladder: JPEG quality (0 to 1) and size factor.
struct Trede {
    double kwaliteit;
    double factor;
};
// Tried in this order; the first result that fits is sent.
inline constexpr std::array<Trede, 5> ladder{
    {{0.86, 1.0}, {0.75, 1.0}, {0.70, 0.8}, {0.65, 0.65}, {0.60, 0.5}}};

// The bounding box of the outline (points, y up); empty for no points.
QRectF doos(const QList<QPointF>& vorm);
bool grootGenoeg(const QRectF& doos);

// The pixels of the screen's picture (top-left origin, `schaal` pixels per
// point) that the box covers: the smallest whole-pixel rectangle around it.
// `frame` is the screen's frame in the same global points as `doos`.
QRect snijRechthoek(const QRectF& doos, const QRectF& frame, qreal schaal);

// The other way round: the part of the screen, in global points (y up), that
// these pixels of its picture show.
QRectF doosVan(const QRect& pixels, const QRectF& frame, qreal schaal);

// The picture size for a cut of `uitsnede` pixels on a rung with this size
// factor: never larger than the cut, the longest side at most 1200 × factor,
// each side at least 1.
QSize maat(QSize uitsnede, double factor);

// The quality the JPEG writer takes (0 to 100).
int jpegKwaliteit(double kwaliteit);

// The outline in the picture's own pixels (top-left origin), `breedte` pixels
// wide for the box: one scale for both axes.
QList<QPointF> lijnInBeeld(const QList<QPointF>& lijn, const QRectF& doos, int breedte, int hoogte);

// "data:image/jpeg;base64," and the bytes in standard Base64.
QString dataUrl(const QByteArray& jpeg);
// The JPEG bytes of a clip text; nothing when there is no "," or the rest is no Base64.
std::optional<QByteArray> jpegVan(const QString& beeld);

} // namespace Knipmaat
