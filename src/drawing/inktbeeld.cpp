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

void Inktbeeld::leeg() {
    beeld_.fill(Qt::transparent);
}

QRect Inktbeeld::naarPixels(const QRectF& punten) const {
    return transform_.mapRect(punten).toAlignedRect();
}

void Inktbeeld::herbouw(const Strepen& strepen) {
    leeg();
    QPainter p(&beeld_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform_);
    for (const StreepPtr& s : strepen)
        Inkt::teken(p, *s);
}

void Inktbeeld::legBovenop(const Streep& streep) {
    QPainter p(&beeld_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform_);
    Inkt::teken(p, streep);
}

QRegion Inktbeeld::haalWeg(const Strepen& over, const Strepen& weg) {
    // Per segment rather than per stroke, so a long diagonal stroke does not
    // claim every tile of its bounding box.
    Tegels vuil(beeld_.size());
    for (const StreepPtr& s : weg)
        Inkt::perStuk(*s, [&](const QRectF& stuk) {
            vuil.markeer(naarPixels(stuk));
            return false;
        });
    const QRegion gebied = vuil.gebied();
    if (gebied.isEmpty()) return gebied;

    QPainter p(&beeld_);
    p.setClipRegion(gebied);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : gebied)
        p.fillRect(r, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform_);

    const auto nodig = [&](const QRectF& stuk) { return vuil.raakt(naarPixels(stuk)); };
    for (const StreepPtr& s : over)
        if (nodig(s->inktGrenzen())) Inkt::teken(p, *s, nodig);
    return gebied;
}

// ---- tiles ----

Inktbeeld::Tegels::Tegels(QSize beeld)
    : breed_((beeld.width() + tegelMaat - 1) / tegelMaat),
      hoog_((beeld.height() + tegelMaat - 1) / tegelMaat), aan_(size_t(breed_) * hoog_, 0) {}

bool Inktbeeld::Tegels::bereik(const QRect& px, int& x0, int& x1, int& y0, int& y1) const {
    x0 = std::max(0, px.left() / tegelMaat);
    y0 = std::max(0, px.top() / tegelMaat);
    x1 = std::min(breed_ - 1, px.right() / tegelMaat);
    y1 = std::min(hoog_ - 1, px.bottom() / tegelMaat);
    return px.right() >= 0 && px.bottom() >= 0 && x0 <= x1 && y0 <= y1;
}

void Inktbeeld::Tegels::markeer(const QRect& px) {
    int x0, x1, y0, y1;
    if (!bereik(px, x0, x1, y0, y1)) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            aan_[size_t(y) * breed_ + x] = 1;
}

bool Inktbeeld::Tegels::raakt(const QRect& px) const {
    int x0, x1, y0, y1;
    if (!bereik(px, x0, x1, y0, y1)) return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (aan_[size_t(y) * breed_ + x]) return true;
    return false;
}

QRegion Inktbeeld::Tegels::gebied() const {
    QRegion uit;
    for (int y = 0; y < hoog_; ++y) {
        // One rectangle per run of marked tiles keeps the region small.
        for (int x = 0; x < breed_;) {
            if (!aan_[size_t(y) * breed_ + x]) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < breed_ && aan_[size_t(y) * breed_ + x])
                ++x;
            uit += QRect(begin * tegelMaat, y * tegelMaat, (x - begin) * tegelMaat, tegelMaat);
        }
    }
    return uit;
}
