#include "drawing/tekenvlak.h"

#include "basis/kleuren.h"
#include "basis/taal.h"
#include "drawing/bewaard.h"
#include "drawing/gum.h"
#include "platform/coords.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTabletEvent>

namespace {
QColor metAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}
} // namespace

Tekenvlak::Tekenvlak(Baas& baas, QSizeF grootte, qreal schaal, QWidget* ouder)
    : QWidget(ouder), baas_(baas), inkt_(grootte, schaal), keuze_(grootte.toSize().height(), schaal),
      getoond_(baas.gekozen()) {
    resize(grootte.toSize());
    setAttribute(Qt::WA_TranslucentBackground);
    // Moves without a button tell that a gesture's release went elsewhere.
    setMouseTracking(true);
    setTabletTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QPointF Tekenvlak::naarVlak(QPointF widgetPunt) const {
    return Coords::vlakVanQt(widgetPunt, height());
}

QRect Tekenvlak::naarWidget(const QRectF& vlakGebied) const {
    return Coords::vlakNaarQt(vlakGebied, height()).toAlignedRect().intersected(rect());
}

// ---- the ink list ----

QRegion Tekenvlak::inktGebied(const Strepen& strepen) const {
    // Cells of 64 points, each marked where a stroke's ink may reach: a
    // region of thousands of stroke rectangles would cost more to build than
    // the few pixels it spares, and a screen-wide rectangle paints far too much.
    constexpr int cel = 64;
    const int breed = (width() + cel - 1) / cel, hoog = (height() + cel - 1) / cel;
    if (breed <= 0 || hoog <= 0) return {};
    std::vector<char> aan(size_t(breed) * size_t(hoog), 0);
    for (const StreepPtr& s : strepen) {
        const QRect r = naarWidget(s->inktGrenzen());
        if (r.isEmpty()) continue;
        for (int y = r.top() / cel; y <= r.bottom() / cel; ++y)
            std::fill_n(aan.begin() + y * breed + r.left() / cel, r.right() / cel - r.left() / cel + 1, 1);
    }
    std::vector<QRect> rechthoeken;
    for (int y = 0; y < hoog; ++y)
        for (int x = 0; x < breed;) {
            if (!aan[size_t(y * breed + x)]) {
                ++x;
                continue;
            }
            int tot = x;
            while (tot < breed && aan[size_t(y * breed + tot)])
                ++tot;
            rechthoeken.push_back(QRect(x * cel, y * cel, (tot - x) * cel, cel) & rect());
            x = tot;
        }
    QRegion uit;
    uit.setRects(rechthoeken.data(), int(rechthoeken.size()));
    return uit;
}

Tekenvlak::~Tekenvlak() {
    Bewaarde::gedeeld().vergeet(this);
}

void Tekenvlak::voegToe(const Strepen& nieuw) {
    if (strepen_.isEmpty() && !nieuw.isEmpty()) {
        // The ink of a clear being undone: its image, when it was kept, or
        // else every stroke drawn again at once.
        if (std::optional<QImage> beeld = Bewaarde::gedeeld().neem(this, nieuw))
            inkt_.zetBeeld(std::move(*beeld), nieuw.size());
        else
            inkt_.herbouwVerdeeld(nieuw);
        strepen_ = nieuw;
        update(inktGebied(strepen_));
        return;
    }
    QRect vuil;
    for (const StreepPtr& s : nieuw) {
        strepen_.append(s);
        inkt_.legBovenop(*s);
        vuil |= naarWidget(s->inktGrenzen());
    }
    update(vuil);
}

void Tekenvlak::haalWeg(const Strepen& weg) {
    const qsizetype voor = strepen_.size();
    // Whole-list removals (a clear redone) keep the image like a clear does.
    if (weg.size() == voor && voor != 0 && strepen_ == weg) {
        neemAlles();
        return;
    }
    // Where each stood: what lay above a stroke is what its removal must show
    // again. Most removals are of one stroke or a few: compared one by one.
    QSet<const Streep*> wegSet;
    if (weg.size() > 8)
        for (const StreepPtr& s : weg)
            wegSet.insert(s.get());
    const auto isWeg = [&](const Streep* s) {
        return weg.size() > 8
                   ? wegSet.contains(s)
                   : std::any_of(weg.begin(), weg.end(), [&](const StreepPtr& w) { return w.get() == s; });
    };
    // From the top down, where what is taken away mostly lies.
    QList<Inktbeeld::Weg> plekken;
    for (qsizetype i = voor - 1; i >= 0 && plekken.size() < weg.size(); --i)
        if (isWeg(strepen_[i].get())) plekken.prepend({i, strepen_[i].get()});
    if (plekken.isEmpty()) return;
    if (plekken.size() == 1)
        strepen_.removeAt(plekken.front().plek);
    else
        strepen_.removeIf([&](const StreepPtr& s) { return isWeg(s.get()); });
    const qreal s = inkt_.schaal();
    for (const QRect& r : inkt_.haalWeg(strepen_, plekken))
        update(QRectF(r.x() / s, r.y() / s, r.width() / s, r.height() / s).toAlignedRect());
}

Strepen Tekenvlak::neemAlles() {
    Strepen alles;
    alles.swap(strepen_);
    if (alles.isEmpty()) return alles;
    // Kept for an undo of the clear.
    Bewaarde::gedeeld().bewaar(this, alles, inkt_.neemBeeld());
    update(inktGebied(alles));
    return alles;
}

void Tekenvlak::zetStrepen(const Strepen& strepen) {
    strepen_ = strepen;
    inkt_.herbouwVerdeeld(strepen_);
    update();
}

void Tekenvlak::neemOver(Tekenvlak& oud) {
    // The same screen at the same scale: its image shows this list already,
    // and the images kept for undoing its clears fit this surface too.
    if (!inkt_.wissel(oud.inkt_)) {
        zetStrepen(oud.strepen_);
        Bewaarde::gedeeld().vergeet(&oud);
        oud.strepen_.clear();
        return;
    }
    // `oud` now holds this surface's blank image.
    Bewaarde::gedeeld().verhuis(&oud, this);
    strepen_ = std::exchange(oud.strepen_, {});
    update();
}

void Tekenvlak::gereedschapVeranderd() {
    // Whatever the teacher was doing with the old tool is over; what was
    // drawn of it stays as a finished stroke.
    rondAf();
    const Stuk nu = baas_.gekozen();
    if (isKeuze(nu))
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    // Only what looks different is painted again: the dim of the selection
    // tools coming or going covers the screen, the explanation changes within
    // its box, and the drawing tools all look alike (a full-screen repaint
    // costs the X server tens of milliseconds per screen).
    const Stuk was = std::exchange(getoond_, nu);
    if (isKeuze(was) != isKeuze(nu))
        update();
    else if (isKeuze(nu) && was != nu) {
        const QRect oud = uitleg(was).doos.toAlignedRect(); // measured one tool at a time
        update(uitleg(nu).doos.toAlignedRect().united(oud).adjusted(-1, -1, 1, 1));
    }
}

void Tekenvlak::rondAf() {
    update(eindig());
}

QRegion Tekenvlak::eindig() {
    QRegion vuil = maakAf();
    gummen_ = false;
    if (keuze_.bezig()) {
        keuze_.neem();
        vuil = rect();
    }
    return vuil;
}

QRect Tekenvlak::maakAf() {
    if (!bezig_) return {};
    const StreepPtr klaar = bezig_->streep();
    bezig_.reset();
    strepen_.append(klaar);
    inkt_.legBovenop(*klaar);
    baas_.onthoud({Stap::Soort::erbij, this, {klaar}});
    return naarWidget(klaar->inktGrenzen());
}

// ---- input ----

QRegion Tekenvlak::druk(QPointF punt, qreal drukFactor, bool gumKant) {
    // A press while a gesture is still going: its release went elsewhere.
    QRegion vuil = eindig();
    const Stuk stuk = baas_.gekozen();
    if (isKeuze(stuk)) {
        keuze_.begin(punt, stuk == Stuk::lasso);
        // The explanation goes while the selection is made: it could lie over the area clipped.
        return vuil + uitleg(stuk).doos.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    if (stuk == Stuk::gum || gumKant) {
        gummen_ = true;
        return vuil + gum(punt);
    }
    bezig_.emplace(Inkt::nieuweStreep(stuk, baas_.penKleur()));
    return vuil + naarWidget(bezig_->voegToe(punt, drukFactor));
}

QRegion Tekenvlak::sleep(QPointF punt, qreal drukFactor) {
    if (keuze_.bezig()) return keuze_.voegToe(punt) & rect();
    if (gummen_) return gum(punt);
    if (!bezig_) return {};
    return naarWidget(bezig_->voegToe(punt, drukFactor));
}

QRegion Tekenvlak::laatLos() {
    const QRect vuil = maakAf();
    gummen_ = false;
    if (!keuze_.bezig()) return vuil;

    // The selection as last dragged on the screen before it is clipped: a
    // move's repaint may still be waiting behind this release.
    if (isVisible()) repaint(QRect(0, 0, 1, 1));
    const bool lasso = keuze_.lasso();
    const QList<QPointF> punten = keuze_.neem();
    if (punten.size() < 2) return rect();
    // Global points: this screen's corner plus the surface point.
    const QPointF hoek = scherm_.frame.topLeft(); // y up: the rectangle's minimum
    QList<QPointF> vorm;
    if (!lasso) {
        const QPointF p = punten.first(), q = punten.last();
        vorm = {p, {q.x(), p.y()}, q, {p.x(), q.y()}};
    } else {
        vorm = punten;
    }
    for (QPointF& v : vorm)
        v += hoek;
    baas_.knip(vorm, lasso, scherm_);
    return rect();
}

QRect Tekenvlak::gum(QPointF punt) {
    // Only strokes whose ink comes that near can be taken: found from the
    // ink image's bounds, kept together, not stroke by stroke.
    const qreal r = Gum::voorbijInkt;
    Strepen geraakt;
    for (const qsizetype i : inkt_.reiken(strepen_, QRectF(punt - QPointF(r, r), QSizeF(2 * r, 2 * r))))
        if (Gum::raakt(*strepen_[i], punt)) geraakt.append(strepen_[i]);
    if (geraakt.isEmpty()) return {};
    haalWeg(geraakt);
    baas_.onthoud({Stap::Soort::eraf, this, geraakt});
    return {}; // haalWeg asked for its own repaint
}

void Tekenvlak::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    update(druk(naarVlak(e->position()), Inkt::drukFactor(false, 0), false));
}

void Tekenvlak::mouseMoveEvent(QMouseEvent* e) {
    // A move without the button while a gesture is going: its release went
    // to another client, or the grab was taken away.
    if (!(e->buttons() & Qt::LeftButton)) {
        if (bezig()) rondAf();
        return;
    }
    update(sleep(naarVlak(e->position()), Inkt::drukFactor(false, 0)));
}

void Tekenvlak::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    update(laatLos());
}

void Tekenvlak::tabletEvent(QTabletEvent* e) {
    // Handled here so that no mouse events follow; the pen's pressure counts.
    const QPointF punt = naarVlak(e->position());
    const qreal factor = Inkt::drukFactor(true, e->pressure());
    switch (e->type()) {
    case QEvent::TabletPress:
        update(druk(punt, factor, e->pointerType() == QPointingDevice::PointerType::Eraser));
        break;
    case QEvent::TabletMove:
        if (e->buttons() & Qt::LeftButton)
            update(sleep(punt, factor));
        else if (bezig())
            rondAf(); // hovering: the pen was lifted where we did not see it
        break;
    case QEvent::TabletRelease:
        update(laatLos());
        break;
    default:
        break;
    }
    e->accept();
}

void Tekenvlak::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        baas_.kies(Stuk::wijs);
    else
        QWidget::keyPressEvent(e);
}

void Tekenvlak::hideEvent(QHideEvent* e) {
    // A hidden window gets no mouse-up.
    rondAf();
    QWidget::hideEvent(e);
}

// ---- painting ----

void Tekenvlak::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    schilder(p, e->region());
}

void Tekenvlak::schilderAchtergrond(QPainter& p, const QRect& gebied) const {
    // Clear enough to see through, but never fully transparent.
    const QColor helder = QColor::fromRgbF(0, 0, 0, 0.004f);
    if (!isKeuze(baas_.gekozen()))
        p.fillRect(gebied, helder);
    else if (keuze_.bezig())
        keuze_.tekenAchtergrond(p, gebied, metAlpha(Kleuren::navy(), 0.12),
                                helder); // the dim around the selection only
    else
        p.fillRect(gebied, metAlpha(Kleuren::navy(), 0.12));
}

void Tekenvlak::schilder(QPainter& p, const QRect& gebied) const {
    schilderMet(p, gebied, inkt_);
}

void Tekenvlak::schilder(QPainter& p, const QRegion& gebied) const {
    schilderMet(p, gebied, inkt_);
}

void Tekenvlak::schilderMet(QPainter& p, const QRegion& gebied, const Inktbeeld& inkt) const {
    // Rectangle by rectangle, so that a thin band across the screen stays
    // cheap: the painter rasterises a shape whole, whatever the clip. At a
    // fractional scale neighbouring rectangles share a row of device pixels,
    // which would be painted twice: there the region goes in one piece, kept
    // to itself by the clip of the paint event.
    const qreal s = inkt.schaal();
    if (std::abs(s - std::round(s)) > 1e-9 && gebied.rectCount() > 1) {
        schilderIn(p, gebied.boundingRect(), inkt);
        return;
    }
    for (const QRect& r : gebied)
        schilderIn(p, r, inkt);
}

void Tekenvlak::schilderIn(QPainter& p, const QRect& gebied, const Inktbeeld& inkt) const {
    // The background, the finished ink, the stroke in progress, the selection
    // and its explanation: the same order as drawing everything again.
    const qreal s = inkt.schaal();
    p.save();
    p.setClipRect(gebied, Qt::IntersectClip);
    schilderAchtergrond(p, gebied);
    p.drawImage(QRectF(gebied), inkt.beeld(),
                QRectF(gebied.x() * s, gebied.y() * s, gebied.width() * s, gebied.height() * s));
    p.setRenderHint(QPainter::Antialiasing);
    if (bezig_) {
        p.save();
        p.setTransform(QTransform(1, 0, 0, -1, 0, height()), true);
        bezig_->teken(p, Coords::vlakNaarQt(QRectF(gebied), height()));
        p.restore();
    }
    keuze_.teken(p, gebied);
    schilderUitleg(p, gebied);
    p.restore();
}

void Tekenvlak::schilderVolledig(QPainter& p) const {
    // Every finished stroke drawn again, in order, into a fresh ink layer.
    Inktbeeld vers(size(), inkt_.schaal());
    vers.herbouw(strepen_);
    schilderMet(p, rect(), vers);
}

const Tekenvlak::Uitleg& Tekenvlak::uitleg(Stuk stuk) const {
    // Measured once per tool: a repaint of many small areas asks for it each time.
    if (!uitleg_ || uitleg_->stuk != stuk) {
        Uitleg u{stuk, Taal::t(stuk == Stuk::knip ? "knipUitleg" : "lassoUitleg"), font(), {}};
        u.font.setPixelSize(18);
        u.font.setWeight(QFont::DemiBold);
        const QSizeF maat = QFontMetricsF(u.font).size(Qt::TextSingleLine, u.tekst);
        // Centred near the top edge: in points from the bottom, the box starts 90 below the top.
        const qreal w = maat.width(), h = maat.height();
        u.doos = QRectF((width() - w) * 0.5 - 20, 90 - (h + 20), w + 40, h + 20);
        uitleg_ = u;
    }
    return *uitleg_;
}

void Tekenvlak::schilderUitleg(QPainter& p, const QRect& gebied) const {
    const Stuk stuk = baas_.gekozen();
    if (!isKeuze(stuk) || keuze_.bezig()) return;
    const Uitleg& u = uitleg(stuk);
    if (!u.doos.intersects(QRectF(gebied))) return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(metAlpha(Kleuren::navy(), 0.92));
    p.drawRoundedRect(u.doos, u.doos.height() / 2, u.doos.height() / 2);
    p.setFont(u.font);
    p.setPen(Qt::white);
    p.drawText(u.doos.adjusted(20, 10, -20, -10), Qt::AlignLeft | Qt::AlignTop, u.tekst);
    p.restore();
}
