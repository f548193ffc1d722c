#include "app/gereedschap.h"

#include "basis/taal.h"
#include "clip/paneel.h"
#include "controls/balk.h"
#include "controls/melding.h"
#include "controls/sneltoetsen.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"
#include "platform/schermwachter.h"
#include "platform/toetsenbord.h"

#include <QCoreApplication>
#include <QCursor>

Gereedschap& Gereedschap::shared() {
    static Gereedschap* een = new Gereedschap(Schermen::lijst, QCoreApplication::arguments());
    return *een;
}

Gereedschap::Gereedschap(SchermBron schermen, QStringList argumenten, Diensten diensten, QObject* ouder)
    : QObject(ouder), schermen_(std::move(schermen)), argumenten_(std::move(argumenten)),
      diensten_(std::move(diensten)) {}

Gereedschap::~Gereedschap() {
    delete melding_;
    balk_.reset();
    haken_.reset();
    schermWachter_.reset();
    lagen_.ruimOp();
}

const QList<QColor>& Gereedschap::kleuren() {
    static const QList<QColor> palet = {QColor(214, 58, 111), QColor(27, 95, 217), QColor(12, 138, 87),
                                        QColor(23, 44, 73)};
    return palet;
}

void Gereedschap::pas() {
    if (balk_) balk_->pas();
    Q_EMIT veranderd();
}

void Gereedschap::legBovenop() {
    // The send panel floats above the overlays, the toolbar and notice above all.
    if (PaneelVenster* paneel = Paneel::venster(); paneel && paneel->isVisible()) paneel->raise();
    if (balk_ && balk_->isVisible()) balk_->raise();
    if (melding_) melding_->raise();
}

void Gereedschap::start() {
    maakLagen();

    balk_ = std::make_unique<Balk>(*this, schermen_(),
                                   Balk::Elders{[this] {
                                                    if (diensten_.gereedschapVenster)
                                                        diensten_.gereedschapVenster();
                                                },
                                                [this] { digibord(); }});
    balk_->show();
    legBovenop();

    // maakIcoon(): the tray item comes here.

    sneltoetsen();
    volgSchermen();

    if (argumenten_.contains("--stil")) {
        zetVerborgen(true);
        return;
    }
    meld(Taal::t("sneltoets"));
}

void Gereedschap::digibord() {
    if (diensten_.digibord) diensten_.digibord();
}

void Gereedschap::sneltoetsen() {
    haken_ = std::make_unique<Sneltoetsen>(*this);
    haken_->registreer();
}

Melding* Gereedschap::melding() const {
    return melding_;
}

void Gereedschap::meld(const QString& tekst) {
    if (melding_) melding_->close();
    melding_ = new Melding(tekst, schermen_());
}

void Gereedschap::volgSchermen() {
    if (!schermWachter_) schermWachter_ = std::make_unique<SchermWachter>([this] { maakLagen(); });
}

void Gereedschap::kies(Stuk stuk) {
    gekozen_ = (stuk == gekozen_) ? Stuk::wijs : stuk;
    lagen_.pasAan(gekozen_);
    // The overlay under the pointer takes the keyboard, so Escape reaches it; the
    // send panel that follows a clip gives it back to the program it came from.
    if (isKeuze(gekozen_)) {
        Toetsenbord::onthoud();
        lagen_.geefToetsenbord(QCursor::pos());
    }
    pas();
    // Also while hidden: choosing a tool brings the toolbar back to the front.
    if (balk_) balk_->show();
    legBovenop();
}

void Gereedschap::volgendeKleur() {
    kleurNr_ = (kleurNr_ + 1) % int(kleuren().size());
    if (gekozen_ != Stuk::pen)
        kies(Stuk::pen);
    else
        pas();
}

void Gereedschap::zetVerborgen(bool verborgen) {
    verborgen_ = verborgen;
    if (verborgen) kies(Stuk::wijs);
    if (verborgen)
        lagen_.verberg();
    else
        lagen_.toon();
    if (!balk_) return;
    if (verborgen) {
        balk_->hide();
    } else {
        balk_->show();
        legBovenop();
    }
}

void Gereedschap::heropen() {
    verborgen_ = false;
    lagen_.toon();
    if (balk_) balk_->show();
    legBovenop();
}

void Gereedschap::wisAlles() {
    for (Laag* l : lagen()) {
        if (l->vlak()->strepen().isEmpty()) continue;
        geschiedenis_.onthoud({Stap::Soort::eraf, l->vlak(), l->vlak()->neemAlles()});
        pas();
    }
}

void Gereedschap::maakLagen() {
    lagen_.bouw(schermen_(), *this, verborgen_);
    geschiedenis_.leeg(); // the old steps name the old surfaces
    pas();
    legBovenop(); // the new overlays were raised over the toolbar and the notice
}

void Gereedschap::onthoud(const Stap& stap) {
    geschiedenis_.onthoud(stap);
    pas();
}

void Gereedschap::maakOngedaan() {
    if (geschiedenis_.maakOngedaan()) pas();
}

void Gereedschap::doeOpnieuw() {
    if (geschiedenis_.doeOpnieuw()) pas();
}

void Gereedschap::verbergVoorOpname() {
    opnameWeg_.clear();
    for (QWidget* w : {static_cast<QWidget*>(balk_.get()), static_cast<QWidget*>(melding_.data())})
        if (w && w->isVisible()) {
            w->hide();
            opnameWeg_.append(w);
        }
    // The overlays show the pointing tool now, not the selection's dim: painted
    // at once, so the screen only has to catch up, not wait for our next turn.
    for (Laag* l : lagen())
        if (l->isVisible()) l->vlak()->repaint();
}

void Gereedschap::terugNaOpname() {
    for (const QPointer<QWidget>& w : std::exchange(opnameWeg_, {}))
        if (w) w->show();
    legBovenop();
}

void Gereedschap::knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) {
    Q_EMIT knipGevraagd(vorm, lasso, scherm);
    if (diensten_.knip) diensten_.knip(vorm, lasso, scherm);
}
