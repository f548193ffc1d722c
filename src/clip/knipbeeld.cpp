#include "clip/knipbeeld.h"

#include "clip/knipmaat.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace Knipbeeld {

std::optional<QImage> snij(const QImage& scherm, const QRect& rechthoek) {
    // QImage::copy would fill what lies outside the picture with black.
    const QRect binnen = rechthoek.intersected(scherm.rect());
    if (binnen.isEmpty() || scherm.depth() % 8 != 0) return std::nullopt;
    // A view of the screen's pixels, not a copy: the cut is only read, and the
    // screen's picture outlives it (a write to either would detach it).
    const uchar* begin = scherm.constBits() + qsizetype(binnen.y()) * scherm.bytesPerLine() +
                         qsizetype(binnen.x()) * (scherm.depth() / 8);
    QImage uit(begin, binnen.width(), binnen.height(), scherm.bytesPerLine(), scherm.format());
    if (uit.isNull()) return std::nullopt;
    return uit;
}

QImage teken(const QImage& uitsnede, QSize maat, const QRectF& doos,
             const std::optional<QList<QPointF>>& lijn) {
    QImage doek(maat, QImage::Format_RGB32);
    if (doek.isNull()) return doek;
    doek.fill(Qt::white);
    // Qt's own smooth scaling averages the pixels it drops; the painter's would skip them.
    const QImage bron = uitsnede.size() == maat
                            ? uitsnede
                            : uitsnede.scaled(maat, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&doek);
    if (lijn) {
        const QList<QPointF> punten = Knipmaat::lijnInBeeld(*lijn, doos, maat.width(), maat.height());
        QPainterPath pad;
        pad.setFillRule(Qt::WindingFill);
        if (!punten.isEmpty()) {
            pad.moveTo(punten.first());
            for (qsizetype i = 1; i < punten.size(); ++i)
                pad.lineTo(punten[i]);
            pad.closeSubpath();
        }
        p.setClipPath(pad);
    }
    p.drawImage(QPoint(0, 0), bron);
    p.end();
    return doek;
}

bool randGetoond(const QImage& beeld, const QRect& gebied, int rand, QColor kleur,
                 const QList<QRect>& afgedekt) {
    const int midden = (rand + 1) / 2;
    const QRect zijden[4] = {
        {gebied.left(), gebied.top() - midden, gebied.width(), 1},
        {gebied.left(), gebied.bottom() + midden, gebied.width(), 1},
        {gebied.left() - midden, gebied.top(), 1, gebied.height()},
        {gebied.right() + midden, gebied.top(), 1, gebied.height()},
    };
    const QRgb doel = kleur.rgb() & 0xFFFFFF;
    for (const QRect& zijde : zijden) {
        if (!beeld.rect().contains(zijde)) continue;
        if (std::any_of(afgedekt.begin(), afgedekt.end(),
                        [&](const QRect& r) { return r.intersects(zijde); }))
            continue;
        bool gezien = false;
        for (int y = zijde.top(); y <= zijde.bottom() && !gezien; ++y)
            for (int x = zijde.left(); x <= zijde.right() && !gezien; ++x)
                gezien = (beeld.pixel(x, y) & 0xFFFFFF) == doel;
        if (!gezien) return false;
    }
    return true;
}

bool gelijk(const QImage& a, const QImage& b, const QRect& deel) {
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32) return false;
    const QRect binnen = deel & a.rect();
    for (int y = binnen.top(); y <= binnen.bottom(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y)) + binnen.left();
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y)) + binnen.left();
        if (!std::equal(ra, ra + binnen.width(), rb)) return false;
    }
    return true;
}

std::optional<QByteArray> jpeg(const QImage& beeld, int kwaliteit) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter schrijver(&buffer, "jpeg");
    schrijver.setQuality(kwaliteit);
    if (!schrijver.write(beeld)) return std::nullopt;
    return bytes;
}

std::optional<Knipsel> maak(const QImage& uitsnede, const QRectF& doos,
                            const std::optional<QList<QPointF>>& lijn, qsizetype maxLengte) {
    QImage eerste; // the picture at the largest rung's size, masked
    QImage doek;   // rungs of the same size share their picture
    for (int i = 0; i < int(Knipmaat::ladder.size()); ++i) {
        const Knipmaat::Trede& trede = Knipmaat::ladder[i];
        const QSize maat = Knipmaat::maat(uitsnede.size(), trede.factor);
        if (doek.size() != maat) {
            // Smaller rungs start from the first one's picture, already cut to at most 1200
            // pixels and masked, not from a cut that may be many times larger.
            doek = eerste.isNull() ? teken(uitsnede, maat, doos, lijn)
                                   : eerste.scaled(maat, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (eerste.isNull()) eerste = doek;
        }
        if (doek.isNull()) continue;
        const std::optional<QByteArray> bytes = jpeg(doek, Knipmaat::jpegKwaliteit(trede.kwaliteit));
        if (!bytes) continue;
        // Base64 is four characters per three bytes: known before it is built.
        const qsizetype lengte =
            qsizetype(std::char_traits<char>::length(Knipmaat::prefix)) + (bytes->size() + 2) / 3 * 4;
        if (lengte > maxLengte) continue;
        return Knipsel{Knipmaat::dataUrl(*bytes), i};
    }
    return std::nullopt;
}

} // namespace Knipbeeld
