#include "controls/balkknop.h"

#include "controls/iconen.h"
#include "controls/stijl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal woordPunten = 11.5;
constexpr qreal tussenruimte = 3; // between symbol and word
constexpr qreal marge = 12;       // free space around the symbol-and-word column, both sides together
constexpr qreal hoekAan = 16;

// What assistive technology sees of a toolbar button: a button named by its
// word, which it can press; the tool tip is its description.
class KnopToegang : public QAccessibleWidget {
public:
    explicit KnopToegang(BalkKnop* knop) : QAccessibleWidget(knop, QAccessible::Button) {}

    QString text(QAccessible::Text soort) const override {
        return soort == QAccessible::Name ? knop()->woord() : QAccessibleWidget::text(soort);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& handeling) override {
        if (handeling == pressAction()) knop()->doe();
    }

private:
    BalkKnop* knop() const { return static_cast<BalkKnop*>(widget()); }
};

QAccessibleInterface* toegangVoor(const QString& klasse, QObject* object) {
    if (klasse == QLatin1String("BalkKnop") && object && object->isWidgetType())
        return new KnopToegang(static_cast<BalkKnop*>(object));
    return nullptr;
}
} // namespace

BalkKnop::BalkKnop(const QString& symbool, const QString& woord, const QString& tip,
                   std::function<void()> blok, QWidget* ouder)
    : QWidget(ouder), blok_(std::move(blok)), symbool_(symbool), woord_(woord),
      heeftSymbool_(Iconen::bestaat(symbool)) {
    static const bool toegang = (QAccessible::installFactory(toegangVoor), true);
    Q_UNUSED(toegang);
    setObjectName(symbool);
    setToolTip(tip);
    // No setAccessibleName(): KnopToegang names the button by its word, and announcing a name
    // while the toolbar is built would connect to the desktop's accessibility bus before the
    // toolbar is on screen.
    setFocusPolicy(Qt::NoFocus);
    letter_ = Stijl::letter(woordPunten, QFont::DemiBold, this);
    setFixedSize(maat());
}

void BalkKnop::zetAan(bool aan) {
    if (aan_ == aan) return;
    aan_ = aan;
    update();
}

void BalkKnop::zetTint(const QColor& tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    update();
}

QSizeF BalkKnop::kolom() const {
    const QFontMetricsF maat(letter_);
    const qreal woordBreedte = maat.horizontalAdvance(woord_);
    if (!heeftSymbool_) return {woordBreedte, maat.height()};
    return {qMax<qreal>(symboolGrootte, woordBreedte), symboolGrootte + tussenruimte + maat.height()};
}

QSize BalkKnop::maat() const {
    return {qMax(minBreedte, qCeil(kolom().width() + marge)), hoogte};
}

const QPixmap& BalkKnop::symboolBeeld(qreal schaal) {
    const QColor kleur = tint_.value_or(Stijl::inkt);
    if (beeld_.isNull() || kleur != beeldKleur_ || schaal != beeldSchaal_) {
        beeld_ = Iconen::beeld(symbool_, symboolGrootte, kleur, schaal);
        beeldKleur_ = kleur;
        beeldSchaal_ = schaal;
    }
    return beeld_;
}

void BalkKnop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A button that cannot act now shows it by fading.
    if (!isEnabled()) p.setOpacity(0.4);

    if (aan_) {
        p.setPen(Qt::NoPen);
        p.setBrush(Stijl::aan);
        p.drawRoundedRect(QRectF(rect()), hoekAan, hoekAan);
    }

    const QSizeF k = kolom();
    const QRectF vak((width() - k.width()) / 2, (height() - k.height()) / 2, k.width(), k.height());
    qreal woordTop = vak.top();
    if (heeftSymbool_) {
        const QPointF hoek(vak.center().x() - symboolGrootte / 2.0, vak.top());
        p.drawPixmap(hoek, symboolBeeld(devicePixelRatioF()));
        woordTop += symboolGrootte + tussenruimte;
    }
    p.setFont(letter_);
    p.setPen(Stijl::inkt);
    p.drawText(QRectF(0, woordTop, width(), vak.bottom() - woordTop), Qt::AlignHCenter | Qt::AlignTop,
               woord_);
}

void BalkKnop::mousePressEvent(QMouseEvent* e) {
    // Taken here, so a press on a button neither moves the toolbar nor reaches what lies beneath.
    e->accept();
}

void BalkKnop::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!isEnabled() || e->button() != Qt::LeftButton) return;
    // Letting go elsewhere is how a teacher changes their mind.
    const QPointF punt = e->position();
    const bool binnen = punt.x() >= 0 && punt.y() >= 0 && punt.x() < width() && punt.y() < height();
    if (binnen) doe();
}

void BalkKnop::doe() {
    if (isEnabled() && blok_) blok_();
}

void BalkKnop::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}
