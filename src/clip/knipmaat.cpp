/*
 * The arithmetic of a clip, apart from any screen: the bounding box of an outline in global points
 * (y up), the way between that box and whole pixels of one screen's picture (y down), the picture
 * size and JPEG quality of a ladder rung, the outline placed in the picture's pixels, and JPEG
 * bytes wrapped in a data URL and back. snijRechthoek and doosVan undo each other, apart from
 * rounding out to whole pixels.
 */
#include "clip/knipmaat.h"

#include "platform/coords.h"

#include <algorithm>
#include <cmath>

namespace Knipmaat {

QRectF doos(const QList<QPointF>& vorm) {
    if (vorm.isEmpty()) return {};
    // Starting from the first point, a one-point outline gives a box of zero size at that point.
    qreal x0 = vorm.first().x(), x1 = x0, y0 = vorm.first().y(), y1 = y0;
    for (const QPointF& p : vorm) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool grootGenoeg(const QRectF& doos) {
    return doos.width() >= minimum && doos.height() >= minimum;
}

QRect snijRechthoek(const QRectF& doos, const QRectF& frame, qreal schaal) {
    // The box relative to its screen, still y up, then flipped to the picture's y down.
    const QRectF opScherm(doos.x() - frame.x(), doos.y() - frame.y(), doos.width(), doos.height());
    const QRectF punten = Coords::vlakNaarQt(opScherm, frame.height());
    const QRectF pixels(punten.x() * schaal, punten.y() * schaal, punten.width() * schaal,
                        punten.height() * schaal);
    // Whole pixels around it. Rounding noise of a millionth of a pixel does not
    // make the cut a pixel larger.
    constexpr double ruis = 1e-6;
    const double x0 = std::floor(pixels.left() + ruis), y0 = std::floor(pixels.top() + ruis);
    // Example: a left edge of 10.0000001 floors to 10, and a right edge of 20.0000004 ceils to 20,
    // not 21.
    const double x1 = std::ceil(pixels.right() - ruis), y1 = std::ceil(pixels.bottom() - ruis);
    // The max keeps a box of zero width from giving a negative size.
    return QRect(int(x0), int(y0), int(std::max(0.0, x1 - x0)), int(std::max(0.0, y1 - y0)));
}

QRectF doosVan(const QRect& pixels, const QRectF& frame, qreal schaal) {
    const QRectF punten(pixels.x() / schaal, pixels.y() / schaal, pixels.width() / schaal,
                        pixels.height() / schaal);
    const QRectF opScherm = Coords::vlakNaarQt(punten, frame.height()); // the flip is its own inverse
    return opScherm.translated(frame.topLeft());
}

QSize maat(QSize uitsnede, double factor) {
    const int langste = std::max(uitsnede.width(), uitsnede.height());
    if (langste <= 0) return {1, 1};
    // Example: a 2400×1000 cut at factor 0.8 gives a scale of 0.5 × 0.8 = 0.4, so 960×400. A
    // 300×200 cut at 0.65 is never enlarged: 195×130.
    const double schaal = std::min(double(langsteZijde) / langste, 1.0) * factor;
    const auto kant = [schaal](int n) { return std::max(1, int(std::trunc(n * schaal))); };
    return {kant(uitsnede.width()), kant(uitsnede.height())};
}

int jpegKwaliteit(double kwaliteit) {
    // Example: 0.86 becomes 86.
    return int(std::lround(kwaliteit * 100));
}

QList<QPointF> lijnInBeeld(const QList<QPointF>& lijn, const QRectF& doos, int breedte, int hoogte) {
    // The width alone sets the scale, used for both axes. A box of zero width gives 0, so every
    // point lands on one spot.
    const double k = doos.width() > 0 ? breedte / doos.width() : 0;
    QList<QPointF> uit;
    uit.reserve(lijn.size());
    for (const QPointF& p : lijn)
        uit.append(Coords::vlakNaarQt(QPointF((p.x() - doos.x()) * k, (p.y() - doos.y()) * k), hoogte));
    return uit;
}

QString dataUrl(const QByteArray& jpeg) {
    return QLatin1String(prefix) + QLatin1String(jpeg.toBase64());
}

std::optional<QByteArray> jpegVan(const QString& beeld) {
    const qsizetype komma = beeld.indexOf(u',');
    if (komma < 0) return std::nullopt;
    const auto uit = QByteArray::fromBase64Encoding(beeld.sliced(komma + 1).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!uit) return std::nullopt;
    return *uit;
}

} // namespace Knipmaat
