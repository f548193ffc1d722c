#include "drawing/inktbeeld.h"

#include <QPainter>
#include <cmath>

Inktbeeld::Inktbeeld(QSizeF grootte, qreal schaal)
    : beeld_(qMax(1, qCeil(grootte.width() * schaal)), qMax(1, qCeil(grootte.height() * schaal)),
             QImage::Format_ARGB32_Premultiplied),
      schaal_(schaal),
      // y up in points -> y down in pixels
      transform_(schaal, 0, 0, -schaal, 0, grootte.height() * schaal) {
    leeg();
}

void Inktbeeld::leeg() { beeld_.fill(Qt::transparent); }

void Inktbeeld::herbouw(const Strepen& strepen) {
    leeg();
    QPainter p(&beeld_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform_);
    for (const StreepPtr& s : strepen) Inkt::teken(p, *s);
}

void Inktbeeld::legBovenop(const Streep& streep) {
    QPainter p(&beeld_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform_);
    Inkt::teken(p, streep);
}

QRegion Inktbeeld::tegels(const Strepen& weg) const {
    // Per segment rather than per stroke, so a long diagonal stroke does not
    // claim every tile of its bounding box.
    const QRect alles = beeld_.rect();
    QRegion uit;
    auto neem = [&](const QRectF& punten) {
        const QRect px = transform_.mapRect(punten).toAlignedRect().intersected(alles);
        if (px.isEmpty()) return;
        const int x0 = px.left() / tegelMaat, x1 = px.right() / tegelMaat;
        const int y0 = px.top() / tegelMaat, y1 = px.bottom() / tegelMaat;
        uit += QRect(x0 * tegelMaat, y0 * tegelMaat, (x1 - x0 + 1) * tegelMaat, (y1 - y0 + 1) * tegelMaat)
                   .intersected(alles);
    };
    for (const StreepPtr& s : weg) {
        const QList<QPointF>& pt = s->punten();
        if (pt.isEmpty()) continue;
        const qreal m = s->reik();
        if (pt.size() == 1) neem(s->inktGrenzen());
        for (qsizetype i = 1; i < pt.size(); ++i)
            neem(QRectF(pt[i - 1], pt[i]).normalized().adjusted(-m, -m, m, m));
    }
    return uit;
}

void Inktbeeld::herteken(const Strepen& strepen, const QRegion& gebied) {
    if (gebied.isEmpty()) return;
    QPainter p(&beeld_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRegion(gebied);
    for (const QRect& r : gebied) p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform_);

    const QRect omtrek = gebied.boundingRect();
    const QTransform terug = transform_.inverted();
    for (const StreepPtr& s : strepen) {
        const QRect px = transform_.mapRect(s->inktGrenzen()).toAlignedRect();
        if (!px.intersects(omtrek) || !gebied.intersects(px)) continue;
        Inkt::teken(p, *s, terug.mapRect(QRectF(px.intersected(omtrek))));
    }
}
