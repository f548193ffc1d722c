#pragma once

#include "drawing/streep.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <vector>

// Pixels of an image marked one by one over a rectangle, and which 16-pixel
// tiles (counted from the image's corner) hold a marked pixel.
class Vlek {
public:
    static constexpr int tegel = 16;

    Vlek() = default;
    // Nothing marked yet.
    explicit Vlek(const QRect& omvang);

    const QRect& omvang() const { return omvang_; }
    bool isLeeg() const { return leeg_; }
    // Row `y` (within omvang), indexed by the image's x.
    uchar* rij(int y) {
        return aan_.data() + qsizetype(y - omvang_.top()) * omvang_.width() - omvang_.left();
    }
    const uchar* rij(int y) const {
        return aan_.data() + qsizetype(y - omvang_.top()) * omvang_.width() - omvang_.left();
    }
    // The first and last marked pixel of row `y` (within omvang); van > tot when there is none.
    int van(int y) const { return van_[size_t(y - omvang_.top())]; }
    int tot(int y) const { return tot_[size_t(y - omvang_.top())]; }
    // Marks a pixel within omvang.
    void markeer(int x, int y) {
        rij(y)[x] = 1;
        tegels_[size_t(y / tegel - t0_.y()) * tw_ + (x / tegel - t0_.x())] = 1;
        int& v = van_[size_t(y - omvang_.top())];
        int& t = tot_[size_t(y - omvang_.top())];
        v = std::min(v, x);
        t = std::max(t, x);
        leeg_ = false;
    }
    // Marks a rectangle, as far as it lies within omvang.
    void markeer(const QRect& px);
    // Whether a tile within `px` holds a marked pixel.
    bool raakt(const QRect& px) const;
    // How many tiles hold a marked pixel.
    qsizetype tegelAantal() const;
    // Their numbers (row × `perRij` + column), ascending.
    std::vector<int> tegelNummers(int perRij) const;

private:
    QRect omvang_;
    QPoint t0_;
    int tw_ = 0, th_ = 0;
    std::vector<uchar> aan_, tegels_;
    std::vector<int> van_, tot_;
    bool leeg_ = true;
};

// Finished strokes drawn straight into an image's pixels. Each pixel's value
// follows from that pixel alone (its distance to the stroke), so drawing a
// stroke over part of the image gives there exactly the pixels drawing it
// whole gives: what lets the ink image re-render a few pixels and still equal
// a fresh rendering. A pen stroke of three or more points is drawn segment by
// segment, each as wide as the pressure at its end, each with round ends; any
// other stroke is one shape of its own width with round ends and corners, the
// highlighter translucent and multiplied with the ink beneath.
namespace Inktraster {

// Where to draw: a rectangle of the image and, when given, only the pixels
// of `vlek` within it.
struct Gebied {
    QRect rechthoek;
    const Vlek* vlek = nullptr;
};

// The pixels the stroke may change through `t` (surface points to pixels);
// it may reach beyond the image.
QRect grenzen(const Streep& s, const QTransform& t);

// Draws the stroke into `beeld` (ARGB32 premultiplied) within `gebied`, which
// lies within the image.
void teken(QImage& beeld, const Streep& s, const QTransform& t, const Gebied& gebied);
// The same into raw pixels: several threads may draw into one image at once
// where their areas do not share a row.
void teken(uchar* bits, qsizetype bytesPerLine, const Streep& s, const QTransform& t, const Gebied& gebied);

// Marks in `vlek` every pixel within its omvang that drawing the stroke may change.
void markeer(Vlek& vlek, const Streep& s, const QTransform& t);

// The tiles of an image of `beeld` pixels the stroke may change, ascending by
// number (row × tiles per row + column): coarser, and cheaper, than markeer.
std::vector<int> tegels(const Streep& s, const QTransform& t, QSize beeld);

} // namespace Inktraster
