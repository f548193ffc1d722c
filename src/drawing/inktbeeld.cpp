#include "drawing/inktbeeld.h"

#include "platform/draad.h"

#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <sys/mman.h>
#include <thread>

namespace {
constexpr int tegel = Vlek::tegel;

// The area of ascending tile numbers, a rectangle per run of neighbours in a
// row: a region built rectangle by rectangle costs a pass over itself each time.
QRegion gebiedVan(const std::vector<int>& tegels, int perRij, const QRect& beeld) {
    std::vector<QRect> rechthoeken;
    for (size_t i = 0; i < tegels.size();) {
        size_t j = i + 1;
        while (j < tegels.size() && tegels[j] == tegels[j - 1] + 1 && tegels[j] % perRij != 0)
            ++j;
        const int x = tegels[i] % perRij, y = tegels[i] / perRij;
        rechthoeken.push_back(QRect(x * tegel, y * tegel, int(j - i) * tegel, tegel) & beeld);
        i = j;
    }
    QRegion uit;
    uit.setRects(rechthoeken.data(), int(rechthoeken.size()));
    return uit;
}

// Whether two ascending lists of tile numbers share one.
bool delen(const std::vector<int>& a, const std::vector<int>& b) {
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end();) {
        if (*i == *j) return true;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return false;
}
// A transparent image whose memory is taken only where something is drawn. Fresh anonymous memory
// reads as zeros, which is transparent, until a page is written; an image filled with transparent
// would hold a whole screen's worth from the start, ink or not.
QImage transparant(QSize grootte) {
    struct Blok {
        void* begin;
        size_t bytes;
    };
    const size_t bytes = size_t(grootte.width()) * 4 * size_t(grootte.height());
    void* begin = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (begin == MAP_FAILED) {
        QImage beeld(grootte, QImage::Format_ARGB32_Premultiplied);
        beeld.fill(Qt::transparent);
        return beeld;
    }
    return QImage(
        static_cast<uchar*>(begin), grootte.width(), grootte.height(), qsizetype(grootte.width()) * 4,
        QImage::Format_ARGB32_Premultiplied,
        [](void* info) {
            const auto* blok = static_cast<Blok*>(info);
            munmap(blok->begin, blok->bytes);
            delete blok;
        },
        new Blok{begin, bytes});
}

} // namespace

Inktbeeld::Inktbeeld(QSizeF grootte, qreal schaal)
    : beeld_(
          transparant({qMax(1, qCeil(grootte.width() * schaal)), qMax(1, qCeil(grootte.height() * schaal))})),
      schaal_(schaal),
      // y up in points -> y down in pixels
      transform_(schaal, 0, 0, -schaal, 0, grootte.height() * schaal),
      tegelsBreed_((beeld_.width() + tegel - 1) / tegel),
      vakkenBreed_((beeld_.width() + vakMaat - 1) / vakMaat),
      vakkenHoog_((beeld_.height() + vakMaat - 1) / vakMaat) {
    zetGrenzen({});
}

void Inktbeeld::leeg() {
    // A fresh image rather than a fill: what the old one held goes back to the system.
    beeld_ = transparant(beeld_.size());
    zetGrenzen({});
    vergeetOnder();
}

void Inktbeeld::zetGrenzen(const Strepen& strepen) {
    grenzen_.clear();
    grenzen_.reserve(size_t(strepen.size()));
    for (const StreepPtr& s : strepen)
        grenzen_.push_back(Inktraster::grenzen(*s, transform_));
    grenzenBekend_ = true;
    vakkenBekend_ = false;
    aantal_ = strepen.size();
}

QRect Inktbeeld::vakkenVan(const QRect& px) const {
    // Clamped rather than cut off: bounds beyond the image go to its edge cells, and so does a
    // question about them.
    const auto vak = [](int v, int n) { return std::clamp(v < 0 ? -1 : v / vakMaat, 0, n - 1); };
    return QRect(QPoint(vak(px.left(), vakkenBreed_), vak(px.top(), vakkenHoog_)),
                 QPoint(vak(px.right(), vakkenBreed_), vak(px.bottom(), vakkenHoog_)));
}

void Inktbeeld::zetInVakken(size_t plek) {
    const QRect& r = grenzen_[plek];
    if (r.isEmpty()) return;
    const QRect v = vakkenVan(r);
    for (int y = v.top(); y <= v.bottom(); ++y)
        for (int x = v.left(); x <= v.right(); ++x)
            vakken_[size_t(y * vakkenBreed_ + x)].push_back(quint32(plek));
}

void Inktbeeld::bouwVakken() {
    vakken_.assign(size_t(vakkenBreed_) * size_t(vakkenHoog_), {});
    for (size_t i = 0; i < grenzen_.size(); ++i)
        zetInVakken(i);
    vakkenBekend_ = true;
}

QRect Inktbeeld::tegelRect(int nr) const {
    return QRect(nr % tegelsBreed_ * tegel, nr / tegelsBreed_ * tegel, tegel, tegel) & beeld_.rect();
}

QList<qsizetype> Inktbeeld::reiken(const Strepen& strepen, const QRectF& gebied) {
    if (strepen.size() != aantal_) vergeetOnder(); // not the list this image was told about
    if (!grenzenBekend_ || strepen.size() != aantal_) zetGrenzen(strepen);
    if (!vakkenBekend_) bouwVakken();
    const QRect px = transform_.mapRect(gebied).toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect v = vakkenVan(px);
    std::vector<quint32> kandidaten;
    for (int y = v.top(); y <= v.bottom(); ++y)
        for (int x = v.left(); x <= v.right(); ++x)
            for (const quint32 i : vakken_[size_t(y * vakkenBreed_ + x)])
                if (grenzen_[i].intersects(px)) kandidaten.push_back(i);
    std::sort(kandidaten.begin(), kandidaten.end());
    kandidaten.erase(std::unique(kandidaten.begin(), kandidaten.end()), kandidaten.end());
    QList<qsizetype> uit;
    uit.reserve(qsizetype(kandidaten.size()));
    for (const quint32 i : kandidaten)
        uit.append(qsizetype(i));
    return uit;
}

void Inktbeeld::herbouw(const Strepen& strepen) {
    leeg();
    const Inktraster::Gebied alles{beeld_.rect()};
    for (const StreepPtr& s : strepen)
        Inktraster::teken(beeld_, *s, transform_, alles);
    zetGrenzen(strepen);
}

void Inktbeeld::herbouwVerdeeld(const Strepen& strepen) {
    leeg();
    std::vector<const Streep*> lijst;
    lijst.reserve(size_t(strepen.size()));
    for (const StreepPtr& s : strepen)
        lijst.push_back(s.get());
    tekenVerdeeld(lijst, beeld_.rect(), nullptr, std::numeric_limits<qint64>::max());
    zetGrenzen(strepen);
}

void Inktbeeld::legBovenop(const Streep& streep) {
    // What lies beneath, kept while it fits: a stroke that would take more
    // than a quarter of the budget is not worth the older ones it pushes out.
    Onder onder{&streep, aantal_, Inktraster::tegels(streep, transform_, beeld_.size()), {}};
    if (!onder.tegels.empty() && qint64(onder.tegels.size()) * (tegel * tegel + 1) * 4 <= onderBudget_ / 4) {
        onder.pixels.resize(onder.tegels.size() * tegel * tegel);
        quint32* naar = onder.pixels.data();
        for (const int nr : onder.tegels) {
            const QRect r = tegelRect(nr);
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::copy_n(reinterpret_cast<const quint32*>(beeld_.constScanLine(y)) + r.left(), r.width(),
                            naar + (y - r.top()) * tegel);
            naar += tegel * tegel;
        }
        onderBytes_ += onder.bytes();
        onder_.push_back(std::move(onder));
        pasBudgetIn();
    }
    if (grenzenBekend_) {
        grenzen_.push_back(Inktraster::grenzen(streep, transform_));
        if (vakkenBekend_) zetInVakken(grenzen_.size() - 1);
    }
    ++aantal_;
    Inktraster::teken(beeld_, streep, transform_, {beeld_.rect()});
}

QRegion Inktbeeld::haalWeg(const Strepen& over, const QList<Weg>& weg) {
    if (weg.isEmpty()) return {};
    if (over.size() + weg.size() != aantal_) {
        // A list other than the one this image was told about: keep nothing that relies on it.
        vergeetOnder();
        zetGrenzen(over);
    } else if (grenzenBekend_) {
        for (qsizetype i = weg.size() - 1; i >= 0; --i)
            grenzen_.erase(grenzen_.begin() + weg[i].plek);
        vakkenBekend_ = false; // the places above them shifted
        aantal_ = over.size();
    } else {
        zetGrenzen(over);
    }
    const auto zoek = [&](const Weg& w) {
        return std::find_if(onder_.begin(), onder_.end(),
                            [&](const Onder& o) { return o.streep == w.streep && o.plek == w.plek; });
    };
    const bool bewaard =
        std::all_of(weg.begin(), weg.end(), [&](const Weg& w) { return zoek(w) != onder_.end(); });

    QRegion gebied;
    if (bewaard) {
        // Newest first: the tiles under each stroke go back, with what lay above it drawn again.
        for (qsizetype i = weg.size() - 1; i >= 0; --i) {
            const auto plek = zoek(weg[i]);
            const Onder onder = std::move(*plek);
            onderBytes_ -= onder.bytes();
            onder_.erase(plek);
            // Strokes above it were laid on it: what lay beneath them is gone.
            vergeetOnderBoven(weg[i].plek, onder.tegels);
            gebied += zetTerug(onder, over, weg[i].plek - i);
        }
    } else {
        QRect omvang;
        for (const Weg& w : weg)
            omvang |= Inktraster::grenzen(*w.streep, transform_);
        Vlek vlek(omvang & beeld_.rect());
        for (const Weg& w : weg) {
            Inktraster::markeer(vlek, *w.streep, transform_);
            const auto plek = zoek(w);
            if (plek != onder_.end()) {
                onderBytes_ -= plek->bytes();
                onder_.erase(plek);
            }
        }
        vergeetOnderBoven(weg.front().plek, vlek.tegelNummers(tegelsBreed_));
        if (!vlek.isLeeg()) {
            tekenOpnieuw(over, vlek);
            gebied = gebiedVan(vlek.tegelNummers(tegelsBreed_), tegelsBreed_, beeld_.rect());
        }
    }
    for (Onder& o : onder_)
        o.plek -= std::lower_bound(weg.begin(), weg.end(), o.plek,
                                   [](const Weg& w, qsizetype p) { return w.plek < p; }) -
                  weg.begin();
    return gebied;
}

QRegion Inktbeeld::zetTerug(const Onder& onder, const Strepen& over, qsizetype vanaf) {
    QRect omvang;
    const quint32* van = onder.pixels.data();
    for (const int nr : onder.tegels) {
        const QRect r = tegelRect(nr);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::copy_n(van + (y - r.top()) * tegel, r.width(),
                        reinterpret_cast<quint32*>(beeld_.scanLine(y)) + r.left());
        van += tegel * tegel;
        omvang |= r;
    }
    const QRegion gebied = gebiedVan(onder.tegels, tegelsBreed_, beeld_.rect());
    if (vanaf >= over.size()) return gebied;
    Vlek vlek(omvang);
    for (const int nr : onder.tegels)
        vlek.markeer(tegelRect(nr));
    tekenOpnieuw(over, vlek, vanaf, false);
    return gebied;
}

void Inktbeeld::tekenOpnieuw(const Strepen& strepen, const Vlek& vlek, qsizetype vanaf, bool wis) {
    const QRect& omvang = vlek.omvang();
    for (int y = omvang.top(); wis && y <= omvang.bottom(); ++y) {
        quint32* rij = reinterpret_cast<quint32*>(beeld_.scanLine(y));
        const uchar* aan = vlek.rij(y);
        for (int x = vlek.van(y); x <= vlek.tot(y); ++x)
            if (aan[x]) rij[x] = 0;
    }
    std::vector<const Streep*> nodig;
    for (qsizetype i = vanaf; i < strepen.size(); ++i) {
        const QRect px = grenzen_[size_t(i)] & omvang;
        if (!px.isEmpty() && vlek.raakt(px)) nodig.push_back(strepen[i].get());
    }
    tekenVerdeeld(nodig, omvang, &vlek, vlek.tegelAantal() * qint64(nodig.size()));
}

void Inktbeeld::tekenVerdeeld(const std::vector<const Streep*>& strepen, const QRect& gebied,
                              const Vlek* vlek, qint64 werk) {
    if (strepen.empty() || gebied.isEmpty()) return;
    uchar* const bits = beeld_.bits();
    const qsizetype bpl = beeld_.bytesPerLine();
    // Threads pay off once many strokes reach many tiles (a thousand strokes
    // over a hundred tiles take about 25 ms in one); below that, starting
    // them and waiting for the slowest on a busy machine costs more than it saves.
    const int draden = int(std::clamp<qint64>(
        std::min<qint64>(werk / 40'000, std::max(1u, std::thread::hardware_concurrency())), 1, 8));
    if (draden == 1) {
        for (const Streep* s : strepen)
            Inktraster::teken(bits, bpl, *s, transform_, {gebied, vlek});
        return;
    }
    // Bands of rows taken in turn, so that a thread that finds little ink
    // takes the next band: the bands do not share a row, so the threads never
    // write the same memory.
    constexpr int bandHoogte = 4 * tegel;
    const int eerste = gebied.top() / bandHoogte, laatste = gebied.bottom() / bandHoogte;
    std::atomic<int> volgende = eerste;
    const auto werker = [&] {
        for (int b = volgende++; b <= laatste; b = volgende++) {
            const QRect band = gebied & QRect(gebied.left(), b * bandHoogte, gebied.width(), bandHoogte);
            for (const Streep* s : strepen)
                Inktraster::teken(bits, bpl, *s, transform_, {band, vlek});
        }
    };
    std::vector<std::thread> hulp;
    for (int i = 1; i < std::min(draden, laatste - eerste + 1); ++i)
        hulp.push_back(startElders(werker));
    werker();
    for (std::thread& t : hulp)
        t.join();
}

QImage Inktbeeld::neemBeeld() {
    QImage uit = transparant(beeld_.size());
    std::swap(uit, beeld_);
    zetGrenzen({});
    vergeetOnder();
    return uit;
}

void Inktbeeld::zetBeeld(QImage beeld, qsizetype aantal) {
    Q_ASSERT(beeld.size() == beeld_.size() && beeld.format() == beeld_.format());
    beeld_ = std::move(beeld);
    aantal_ = aantal;
    grenzen_.clear();
    grenzenBekend_ = false;
    vakkenBekend_ = false;
    vergeetOnder();
}

bool Inktbeeld::wissel(Inktbeeld& ander) {
    if (ander.beeld_.size() != beeld_.size() || !qFuzzyCompare(ander.schaal_, schaal_)) return false;
    std::swap(beeld_, ander.beeld_);
    std::swap(aantal_, ander.aantal_);
    std::swap(grenzen_, ander.grenzen_);
    std::swap(grenzenBekend_, ander.grenzenBekend_);
    std::swap(vakken_, ander.vakken_);
    std::swap(vakkenBekend_, ander.vakkenBekend_);
    std::swap(onder_, ander.onder_);
    std::swap(onderBytes_, ander.onderBytes_);
    pasBudgetIn();
    ander.pasBudgetIn();
    return true;
}

void Inktbeeld::zetBewaarBudget(qint64 bytes) {
    onderBudget_ = bytes;
    pasBudgetIn();
}

void Inktbeeld::vergeetOnder() {
    onder_.clear();
    onderBytes_ = 0;
}

void Inktbeeld::vergeetOnderBoven(qsizetype na, const std::vector<int>& tegels) {
    for (auto i = onder_.begin(); i != onder_.end();) {
        if (i->plek > na && delen(i->tegels, tegels)) {
            onderBytes_ -= i->bytes();
            i = onder_.erase(i);
        } else {
            ++i;
        }
    }
}

void Inktbeeld::pasBudgetIn() {
    while (onderBytes_ > onderBudget_ && !onder_.empty()) {
        onderBytes_ -= onder_.front().bytes();
        onder_.pop_front();
    }
}
