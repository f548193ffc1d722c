#include "drawing/inktvorm.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Below this the pixel counts as clear: the almost clear background that
// catches the clicks and the selection's dim.
constexpr int helder = 48;
// From here on ink is opaque enough to show as it is; between the two it is
// translucent ink, shown hatched.
constexpr int dekkend = 160;

// Diagonal lines two pixels wide, five apart.
bool inArcering(int x, int y) {
    return (x + y) % 5 < 2;
}

} // namespace

InktVorm::InktVorm(Vorm vorm, QObject* ouder) : QGraphicsEffect(ouder), vorm_(std::move(vorm)) {}

QVector<QRect> InktVorm::maakHard(QImage& beeld) {
    if (beeld.format() != QImage::Format_ARGB32_Premultiplied)
        beeld = beeld.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVector<QRect> uit;
    for (int y = 0; y < beeld.height(); ++y) {
        auto* rij = reinterpret_cast<QRgb*>(beeld.scanLine(y));
        int begin = -1;
        for (int x = 0; x <= beeld.width(); ++x) {
            bool toon = false;
            if (x < beeld.width()) {
                const QRgb p = rij[x];
                const int a = qAlpha(p);
                toon = a >= dekkend || (a >= helder && inArcering(x, y));
                rij[x] = toon ? (qUnpremultiply(p) | 0xFF000000u) : 0u;
            }
            if (toon && begin < 0) begin = x;
            if (!toon && begin >= 0) {
                uit.append(QRect(begin, y, x - begin, 1));
                begin = -1;
            }
        }
    }
    return uit;
}

void InktVorm::draw(QPainter* p) {
    QPoint plek;
    const QPixmap bron = sourcePixmap(Qt::LogicalCoordinates, &plek, QGraphicsEffect::NoPad);
    QImage beeld = bron.toImage();
    QVector<QRect> pixels = maakHard(beeld);
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(plek, beeld);
    p->restore();

    const qreal s = beeld.devicePixelRatio();
    const QPoint verschuiving = (QPointF(plek) * s).toPoint();
    if (!verschuiving.isNull())
        for (QRect& r : pixels)
            r.translate(verschuiving);
    if (eerst_ || pixels != laatst_) {
        eerst_ = false;
        laatst_ = pixels;
        vorm_(laatst_);
    }
}
