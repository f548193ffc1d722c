/*
 * Sorts numbered rectangles into a hash of square cells keyed by their packed cell coordinates.
 * voegToe stores each rectangle in gebieden_ and adds its number to every cell it covers. binnen
 * gathers numbers from the cells a region covers, sorts them and drops repeats, then keeps those
 * that really intersect; for large regions it scans every rectangle instead. A number minus
 * eerste_ is its index in gebieden_.
 */
#include "drawing/vakken.h"

#include <algorithm>
#include <cmath>

// Floors each edge divided by the cell size, so negative coordinates land in negative cells; with
// cel_ 32, left 40 and right 100 give x0 1 and x1 3.
bool Vakken::cellen(const QRectF& gebied, int& x0, int& x1, int& y0, int& y1) const {
    x0 = int(std::floor(gebied.left() / cel_));
    x1 = int(std::floor(gebied.right() / cel_));
    y0 = int(std::floor(gebied.top() / cel_));
    y1 = int(std::floor(gebied.bottom() / cel_));
    return x0 <= x1 && y0 <= y1;
}

void Vakken::voegToe(const QRectF& gebied) {
    // Taken before the push, so the number is eerste_ plus the new index; an area covering no cell
    // is still stored so that numbers stay consecutive.
    const qsizetype nr = eerste_ + qsizetype(gebieden_.size());
    gebieden_.push_back(gebied);
    int x0, x1, y0, y1;
    if (!cellen(gebied, x0, x1, y0, y1)) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            inhoud_[sleutel(x, y)].push_back(nr);
}

QList<qsizetype> Vakken::binnen(const QRectF& gebied) const {
    QList<qsizetype> uit;
    int x0, x1, y0, y1;
    if (!cellen(gebied, x0, x1, y0, y1)) return uit;
    // A region of more cells than there are areas: looking at every area is cheaper.
    if (qint64(x1 - x0 + 1) * (y1 - y0 + 1) > qint64(gebieden_.size())) {
        for (size_t i = 0; i < gebieden_.size(); ++i)
            if (gebieden_[i].intersects(gebied)) uit.append(eerste_ + qsizetype(i));
        return uit;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const auto cel = inhoud_.find(sleutel(x, y));
            if (cel != inhoud_.end()) uit.append(QList<qsizetype>(cel->second.begin(), cel->second.end()));
        }
    // An area spanning several cells is listed once per cell.
    std::sort(uit.begin(), uit.end());
    uit.erase(std::unique(uit.begin(), uit.end()), uit.end());
    // The cells are coarse: keep what really meets the region.
    uit.removeIf([&](qsizetype nr) { return !gebieden_[size_t(nr - eerste_)].intersects(gebied); });
    return uit;
}
