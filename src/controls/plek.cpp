#include "controls/plek.h"

#include "platform/coords.h"

#include <algorithm>

namespace Plek {

namespace {

// Minimum edges inside, maximum edges outside, so neighbouring screens never both claim a point.
bool binnen(const QRectF& r, QPointF p) {
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

qreal gecentreerd(const Scherm& scherm, qreal breedte) {
    return scherm.zicht.center().x() - breedte / 2;
}

} // namespace

QPointF binnenZicht(QPointF linksOnder, QSizeF grootte, const Scherm& scherm) {
    // y upwards: the visible frame's top() is its lowest edge. A window wider
    // or taller than the frame keeps its left or bottom edge inside.
    const QRectF& z = scherm.zicht;
    const qreal x = std::max(z.left(), std::min(linksOnder.x(), z.right() - grootte.width()));
    const qreal y = std::max(z.top(), std::min(linksOnder.y(), z.bottom() - grootte.height()));
    return {x, y};
}

std::optional<QPointF> balk(std::optional<QPointF> bewaard, QSizeF grootte, const QList<Scherm>& schermen) {
    if (bewaard) {
        for (const Scherm& s : schermen) {
            const QRectF veilig = s.frame.adjusted(randMarge, randMarge, -randMarge, -randMarge);
            if (binnen(veilig, *bewaard)) return binnenZicht(*bewaard, grootte, s);
        }
    }
    if (schermen.isEmpty()) return std::nullopt;
    const Scherm& eerste = schermen.first();
    // y upwards: the rectangle's top() is its lowest edge.
    return QPointF(gecentreerd(eerste, grootte.width()), eerste.zicht.top() + balkBoven);
}

std::optional<QPointF> melding(QSizeF grootte, const QList<Scherm>& schermen) {
    if (schermen.isEmpty()) return std::nullopt;
    const Scherm& eerste = schermen.first();
    return QPointF(gecentreerd(eerste, grootte.width()), eerste.zicht.top() + meldingBoven);
}

QPoint naarQt(QPointF linksOnder, QSizeF grootte, qreal hoofdHoogte) {
    return Coords::naarQt(QRectF(linksOnder, grootte), hoofdHoogte).topLeft().toPoint();
}

QPointF vanQt(const QRect& geometrie, qreal hoofdHoogte) {
    return Coords::vanQt(QRectF(geometrie), hoofdHoogte).topLeft();
}

} // namespace Plek
