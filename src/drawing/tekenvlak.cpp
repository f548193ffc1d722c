#include "drawing/tekenvlak.h"

#include "basis/taal.h"
#include "drawing/gum.h"
#include "platform/coords.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>

namespace {
const QColor navy(23, 44, 73);
const QColor keuzeKleur(224, 72, 15);

QColor metAlpha(QColor c, qreal a) {
    c.setAlphaF(float(a));
    return c;
}
} // namespace

Tekenvlak::Tekenvlak(Baas& baas, QSizeF grootte, qreal schaal, QWidget* ouder)
    : QWidget(ouder), baas_(baas), inkt_(grootte, schaal) {
    resize(grootte.toSize());
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

QPointF Tekenvlak::naarVlak(QPointF widgetPunt) const {
    return Coords::vlakVanQt(widgetPunt, height());
}

QRect Tekenvlak::naarWidget(const QRectF& vlakGebied) const {
    return Coords::vlakNaarQt(vlakGebied, height()).toAlignedRect().intersected(rect());
}

// ---- the ink list ----

void Tekenvlak::voegToe(const Strepen& nieuw) {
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
    strepen_.removeIf([&](const StreepPtr& s) { return weg.contains(s); });
    if (strepen_.size() == voor) return;
    const qreal s = inkt_.schaal();
    for (const QRect& r : inkt_.haalWeg(strepen_, weg))
        update(QRectF(r.x() / s, r.y() / s, r.width() / s, r.height() / s).toAlignedRect());
}

Strepen Tekenvlak::neemAlles() {
    Strepen alles;
    alles.swap(strepen_);
    inkt_.leeg();
    update();
    return alles;
}

void Tekenvlak::zetStrepen(const Strepen& strepen) {
    strepen_ = strepen;
    inkt_.herbouw(strepen_);
    update();
}

void Tekenvlak::gereedschapVeranderd() {
    if (isKeuze(baas_.gekozen())) {
        setCursor(Qt::CrossCursor);
    } else {
        unsetCursor();
        keuze_.clear(); // Escape in the middle of a selection drops the outline
    }
    update();
}

// ---- input ----

QRect Tekenvlak::druk(QPointF punt, qreal drukFactor, bool gumKant) {
    const Stuk stuk = baas_.gekozen();
    if (isKeuze(stuk)) {
        keuze_ = {punt};
        return {};
    }
    if (stuk == Stuk::gum || gumKant) {
        gummen_ = true;
        return gum(punt);
    }
    gummen_ = false;
    bezig_ = Inkt::nieuweStreep(stuk, baas_.penKleur());
    bezig_->voegToe(punt, drukFactor);
    return naarWidget(bezig_->laatsteStukGrenzen());
}

QRect Tekenvlak::sleep(QPointF punt, qreal drukFactor) {
    if (isKeuze(baas_.gekozen())) {
        keuze_.append(punt);
        return rect(); // the outline and its fill may change anywhere
    }
    if (gummen_) return gum(punt);
    if (!bezig_) return {};
    bezig_->voegToe(punt, drukFactor);
    return naarWidget(bezig_->laatsteStukGrenzen());
}

QRect Tekenvlak::laatLos() {
    // A stroke is finished whatever the tool is by now: a hotkey may have
    // chosen a clip tool while the pen was still down, and the ink stays.
    QRect vuil;
    if (StreepPtr klaar = std::exchange(bezig_, nullptr)) {
        strepen_.append(klaar);
        inkt_.legBovenop(*klaar);
        vuil = naarWidget(klaar->inktGrenzen());
        baas_.onthoud({Stap::Soort::erbij, this, {klaar}});
    }
    gummen_ = false;

    const Stuk stuk = baas_.gekozen();
    if (!isKeuze(stuk)) return vuil;

    const QList<QPointF> punten = std::exchange(keuze_, {});
    if (punten.size() < 2) return rect();
    // Global points: this screen's corner plus the surface point.
    const QPointF hoek = scherm_.frame.topLeft(); // y up: the rectangle's minimum
    QList<QPointF> vorm;
    if (stuk == Stuk::knip) {
        const QPointF p = punten.first(), q = punten.last();
        vorm = {p, {q.x(), p.y()}, q, {p.x(), q.y()}};
    } else {
        vorm = punten;
    }
    for (QPointF& v : vorm)
        v += hoek;
    baas_.knip(vorm, stuk == Stuk::lasso, scherm_);
    return rect();
}

QRect Tekenvlak::gum(QPointF punt) {
    const Strepen geraakt = Gum::treffers(strepen_, punt);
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
    if (!(e->buttons() & Qt::LeftButton)) return;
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
        if (e->buttons() & Qt::LeftButton) update(sleep(punt, factor));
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

// ---- painting ----

void Tekenvlak::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    schilder(p, e->rect());
}

void Tekenvlak::schilderAchtergrond(QPainter& p, const QRect& gebied) const {
    // Clear enough to see through, but never fully transparent.
    const QColor kleur = isKeuze(baas_.gekozen()) ? metAlpha(navy, 0.12) : QColor::fromRgbF(0, 0, 0, 0.004f);
    p.fillRect(gebied, kleur);
}

void Tekenvlak::schilder(QPainter& p, const QRect& gebied) const {
    schilderMet(p, gebied, inkt_);
}

void Tekenvlak::schilderMet(QPainter& p, const QRect& gebied, const Inktbeeld& inkt) const {
    // The background, the finished ink, the stroke in progress, the selection
    // and its explanation: the same order as drawing everything again.
    p.save();
    p.setClipRect(gebied);
    schilderAchtergrond(p, gebied);
    const qreal s = inkt.schaal();
    const QRectF bron(gebied.x() * s, gebied.y() * s, gebied.width() * s, gebied.height() * s);
    p.drawImage(QRectF(gebied), inkt.beeld(), bron);

    p.setRenderHint(QPainter::Antialiasing);
    if (bezig_) {
        p.save();
        p.setTransform(QTransform(1, 0, 0, -1, 0, height()), true);
        const QRectF vlakGebied = Coords::vlakNaarQt(QRectF(gebied), height());
        Inkt::teken(p, *bezig_, [&](const QRectF& stuk) { return stuk.intersects(vlakGebied); });
        p.restore();
    }
    schilderKeuze(p);
    schilderUitleg(p);
    p.restore();
}

void Tekenvlak::schilderVolledig(QPainter& p) const {
    // Every finished stroke drawn again, in order, into a fresh ink layer.
    Inktbeeld vers(size(), inkt_.schaal());
    vers.herbouw(strepen_);
    schilderMet(p, rect(), vers);
}

void Tekenvlak::schilderKeuze(QPainter& p) const {
    if (keuze_.size() < 2) return;
    QPainterPath vorm;
    if (baas_.gekozen() == Stuk::knip) {
        const QPointF a = keuze_.first(), b = keuze_.last();
        vorm.addRect(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QSizeF(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()))));
    } else {
        vorm.moveTo(keuze_.first());
        for (qsizetype i = 1; i < keuze_.size(); ++i)
            vorm.lineTo(keuze_[i]);
        vorm.closeSubpath();
    }
    p.save();
    p.setTransform(QTransform(1, 0, 0, -1, 0, height()), true);
    p.fillPath(vorm, metAlpha(keuzeKleur, 0.08));
    QPen pen(keuzeKleur, 3);
    pen.setDashPattern({8.0 / 3, 6.0 / 3}); // Qt counts dashes in line widths
    p.strokePath(vorm, pen);
    p.restore();
}

void Tekenvlak::schilderUitleg(QPainter& p) const {
    const Stuk stuk = baas_.gekozen();
    if (!isKeuze(stuk)) return;
    const QString tekst = Taal::t(stuk == Stuk::knip ? "knipUitleg" : "lassoUitleg");
    QFont font = this->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    const QSizeF maat = QFontMetricsF(font).size(Qt::TextSingleLine, tekst);
    // Centred near the top edge: in points from the bottom, the box starts 90 below the top.
    const qreal w = maat.width(), h = maat.height();
    const QRectF doos((width() - w) * 0.5 - 20, 90 - (h + 20), w + 40, h + 20);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(metAlpha(navy, 0.92));
    p.drawRoundedRect(doos, doos.height() / 2, doos.height() / 2);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(doos.x() + 20, doos.y() + 10, w, h), Qt::AlignLeft | Qt::AlignTop, tekst);
    p.restore();
}
