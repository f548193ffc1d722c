#include "drawing/inktbeeld.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <thread>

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

QImage Inktbeeld::neemBeeld() {
    QImage uit(beeld_.size(), beeld_.format());
    uit.fill(Qt::transparent);
    std::swap(uit, beeld_);
    return uit;
}

void Inktbeeld::zetBeeld(QImage beeld) {
    Q_ASSERT(beeld.size() == beeld_.size() && beeld.format() == beeld_.format());
    beeld_ = std::move(beeld);
}

bool Inktbeeld::wissel(Inktbeeld& ander) {
    if (ander.beeld_.size() != beeld_.size() || !qFuzzyCompare(ander.schaal_, schaal_)) return false;
    std::swap(beeld_, ander.beeld_);
    return true;
}

void Inktbeeld::herbouwVerdeeld(const Strepen& strepen) {
    Tegels alles(beeld_.size());
    alles.alles();
    tekenOpnieuw(strepen, alles);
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
    if (!gebied.isEmpty()) tekenOpnieuw(over, vuil);
    return gebied;
}

void Inktbeeld::tekenOpnieuw(const Strepen& strepen, const Tegels& vuil) {
    const QRect omvang = vuil.gebied().boundingRect();
    if (omvang.isEmpty()) return;
    // Only strokes that reach a marked tile; what a thread may not build for
    // itself is built here first.
    std::vector<const Streep*> nodig;
    for (const StreepPtr& s : strepen) {
        const QRect px = naarPixels(s->inktGrenzen());
        if (px.intersects(omvang) && vuil.raakt(px)) {
            Inkt::bereidVoor(*s, transform_);
            nodig.push_back(s.get());
        }
    }

    // Bands of tile rows with about the same number of marked tiles each.
    qsizetype totaal = 0;
    for (int r = 0; r < vuil.rijen(); ++r)
        totaal += vuil.tel(r);
    // Threads pay off once there are many strokes over many tiles.
    const qsizetype werk = totaal * qsizetype(nodig.size());
    const int draden = int(
        std::clamp<qsizetype>(std::min<qsizetype>(werk / 2000, std::thread::hardware_concurrency()), 1, 8));
    std::vector<std::pair<int, int>> banden;
    qsizetype gehad = 0;
    int begin = 0;
    for (int r = 0; r < vuil.rijen(); ++r) {
        gehad += vuil.tel(r);
        if (gehad * draden >= totaal * qsizetype(banden.size() + 1) || r == vuil.rijen() - 1) {
            banden.emplace_back(begin, r + 1);
            begin = r + 1;
        }
    }

    // Each band paints through its own painter on the same pixels: the bands
    // do not overlap, so the threads never write the same memory.
    uchar* const bits = beeld_.bits();
    const bool alleen = banden.size() == 1;
    const auto band = [&, bits](int van, int tot) {
        const QRegion gebied = vuil.gebied(van, tot);
        if (gebied.isEmpty()) return;
        QImage doel(bits, beeld_.width(), beeld_.height(), beeld_.bytesPerLine(), beeld_.format());
        QPainter p(&doel);
        p.setClipRegion(gebied);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : gebied)
            p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(transform_);
        const QRect bandPx(0, van * tegelMaat, beeld_.width(), (tot - van) * tegelMaat);
        const auto raakt = [&](const QRectF& stuk) {
            const QRect px = naarPixels(stuk);
            return px.intersects(bandPx) && vuil.raakt(px, van, tot);
        };
        const QRectF gebiedPt = transform_.inverted().mapRect(QRectF(gebied.boundingRect()));
        for (const Streep* s : nodig) {
            if (!raakt(s->inktGrenzen())) continue;
            if (alleen)
                Inkt::teken(p, *s, raakt);
            else
                Inkt::tekenGedeeldBinnen(p, *s, gebiedPt, raakt);
        }
    };
    std::vector<std::thread> hulp;
    for (size_t i = 1; i < banden.size(); ++i)
        hulp.emplace_back(band, banden[i].first, banden[i].second);
    band(banden[0].first, banden[0].second);
    for (std::thread& t : hulp)
        t.join();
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

bool Inktbeeld::Tegels::raakt(const QRect& px, int van, int tot) const {
    int x0, x1, y0, y1;
    if (!bereik(px, x0, x1, y0, y1)) return false;
    y0 = std::max(y0, van);
    y1 = std::min(y1, tot - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (aan_[size_t(y) * breed_ + x]) return true;
    return false;
}

qsizetype Inktbeeld::Tegels::tel(int rij) const {
    const auto b = aan_.begin() + qsizetype(rij) * breed_;
    return std::count(b, b + breed_, 1);
}

void Inktbeeld::Tegels::alles() {
    std::fill(aan_.begin(), aan_.end(), 1);
}

QRegion Inktbeeld::Tegels::gebied() const {
    return gebied(0, hoog_);
}

QRegion Inktbeeld::Tegels::gebied(int van, int tot) const {
    QRegion uit;
    for (int y = van; y < tot; ++y) {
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
