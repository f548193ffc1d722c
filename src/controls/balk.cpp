#include "controls/balk.h"

#include "basis/instellingen.h"
#include "basis/taal.h"
#include "controls/balkknop.h"
#include "controls/bediening.h"
#include "controls/greep.h"
#include "controls/iconen.h"
#include "controls/plek.h"
#include "controls/scheid.h"
#include "controls/stijl.h"
#include "platform/venster.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The word, and for a button with a hot key the key as the teacher presses it.
QString tip(const QString& woord, char letter) {
    if (!letter) return woord;
    return woord + QStringLiteral(" · ") + Taal::sneltoets(letter);
}

} // namespace

Balk::Balk(Bediening& baas, const QList<Scherm>& schermen, Elders elders) : baas_(baas), schermen_(schermen) {
    setObjectName("balk");
    // Named for window lists and for whoever looks at the desktop from outside.
    setWindowTitle("Brimvel balk");
    setAttribute(Qt::WA_TranslucentBackground);
    // The toolbar is never the active window, and Qt shows tips only there.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    Venster::maakZwevend(this, false);
    // Everything here is painted in the house colours, whatever the desktop's
    // theme; the palette says the same for anything Qt would draw itself.
    QPalette licht;
    licht.setColor(QPalette::Window, Qt::white);
    licht.setColor(QPalette::WindowText, Stijl::inkt);
    licht.setColor(QPalette::ButtonText, Stijl::inkt);
    setPalette(licht);

    auto* rij = new QHBoxLayout(this);
    rij->setSpacing(2);
    rij->setContentsMargins(6, 6, 10, 6);
    rij->setSizeConstraint(QLayout::SetFixedSize);

    // The symbols are drawn on a worker meanwhile the buttons are built, for every scale a screen
    // has; the first paint takes them.
    QList<Iconen::Vraag> vooruit;
    QList<qreal> schalen;
    for (const Scherm& s : schermen)
        if (!schalen.contains(s.schaal)) schalen.append(s.schaal);
    for (const ActieRegel& r : actieTabel()) {
        if (!r.symbool) continue;
        const QColor kleur = r.doel == Doel::kleur ? baas_.penKleur() : Stijl::inkt;
        for (qreal schaal : schalen)
            vooruit.append({QString::fromLatin1(r.symbool), BalkKnop::symboolGrootte, kleur, schaal});
    }
    if (elders.menu)
        for (qreal schaal : schalen)
            vooruit.append({QStringLiteral("ellipsis"), BalkKnop::symboolGrootte, Stijl::inkt, schaal});
    Iconen::tekenVooruit(std::move(vooruit));

    std::function<void(QPoint)> grepMenu;
    if (elders.menu) grepMenu = [menu = elders.menu](QPoint p) { menu(QRect(p, QSize(1, 1))); };
    rij->addWidget(new Greep([this] { bewaarPlek(); }, grepMenu), 0, Qt::AlignVCenter);
    for (const ActieRegel& r : actieTabel()) {
        if (!r.symbool) continue;
        if (r.scheidingErvoor) rij->addWidget(new Scheid, 0, Qt::AlignVCenter);
        std::function<void()> blok = [this, d = r.doel] { voerUit(baas_, d); };
        if (r.doel == Doel::gereedschap) blok = elders.gereedschapVenster;
        if (r.doel == Doel::digibord) blok = elders.digibord;
        BalkKnop* k = knop(rij, r.symbool, r.tekst, r.letter, std::move(blok));
        if (const auto stuk = stukVan(r.doel)) stukken_.append({*stuk, k});
        if (r.doel == Doel::kleur) kleurKnop_ = k;
        if (r.doel == Doel::terug) terugKnop_ = k;
        if (r.doel == Doel::opnieuw) opnieuwKnop_ = k;
        if (r.doel == Doel::wis) wisKnop_ = k;
    }

    if (elders.menu) {
        menuKnop_ = knop(rij, "ellipsis", "menu", 0, {});
        menuKnop_->hide();
        // Called on release, when the button knows where it is.
        auto* k = menuKnop_;
        k->zetBlok([k, menu = elders.menu] { menu(QRect(k->mapToGlobal(QPoint(0, 0)), k->size())); });
    }

    // The window takes the size the buttons need in this language.
    rij->activate();
    adjustSize();
    plaats(schermen);
    pas();
}

BalkKnop* Balk::knop(QHBoxLayout* rij, const char* symbool, const char* sleutel, char letter,
                     std::function<void()> blok) {
    const QString woord = Taal::t(QLatin1StringView(sleutel));
    auto* k = new BalkKnop(QLatin1StringView(symbool), woord, tip(woord, letter), std::move(blok));
    rij->addWidget(k, 0, Qt::AlignVCenter);
    return k;
}

void Balk::zetMenuKnop(bool zichtbaar) {
    if (!menuKnop_ || menuKnop_->isVisibleTo(this) == zichtbaar) return;
    const QPointF linksOnder = plek();
    menuKnop_->setVisible(zichtbaar);
    layout()->activate();
    adjustSize();
    // A place the teacher chose keeps its bottom-left corner and the toolbar
    // grows to the right; the default place is centred afresh.
    if (!standaardPlek_)
        move(Plek::naarQt(linksOnder, size(), Schermen::hoofdHoogte()));
    else
        plaats(schermen_);
}

void Balk::pas() {
    for (const auto& [stuk, knop] : stukken_)
        knop->zetAan(stuk == baas_.gekozen());
    kleurKnop_->zetTint(baas_.penKleur());
    terugKnop_->setEnabled(baas_.kanTerug());
    opnieuwKnop_->setEnabled(baas_.kanOpnieuw());
    wisKnop_->setEnabled(baas_.heeftInkt());
}

void Balk::plaats(const QList<Scherm>& schermen) {
    std::optional<QPointF> bewaard;
    if (const auto x = Instellingen::getal(Instellingen::balkX))
        bewaard = QPointF(*x, Instellingen::getal(Instellingen::balkY).value_or(0));
    const auto linksOnder = Plek::balk(bewaard, size(), schermen);
    if (linksOnder) move(Plek::naarQt(*linksOnder, size(), Schermen::hoofdHoogte()));
    standaardPlek_ = linksOnder == Plek::balk(std::nullopt, size(), schermen);
}

void Balk::volg(const QList<Scherm>& schermen) {
    schermen_ = schermen;
    if (standaardPlek_) {
        plaats(schermen);
        return;
    }
    // A place the teacher chose stays chosen; a panel only pushes it aside.
    if (const auto nu = Plek::balk(plek(), size(), schermen))
        move(Plek::naarQt(*nu, size(), Schermen::hoofdHoogte()));
}

QPointF Balk::plek() const {
    return Plek::vanQt(geometry(), Schermen::hoofdHoogte());
}

void Balk::bewaarPlek() {
    const QPointF linksOnder = plek();
    // A click on the grip without a move stores the place too, but leaves the toolbar where it
    // was put for it: it stays centred as it grows or shrinks.
    const std::optional<QPointF> standaard = Plek::balk(std::nullopt, size(), schermen_);
    standaardPlek_ = standaardPlek_ && standaard && (*standaard - linksOnder).manhattanLength() < 1.5;
    Instellingen::zet(Instellingen::balkX, double(linksOnder.x()));
    Instellingen::zet(Instellingen::balkY, double(linksOnder.y()));
}

void Balk::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // White with a one-point border drawn inside the rounded edge.
    p.setPen(QPen(Stijl::rand, 1));
    p.setBrush(Qt::white);
    const QRectF binnen = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(binnen, hoekStraal - 0.5, hoekStraal - 0.5);
}
