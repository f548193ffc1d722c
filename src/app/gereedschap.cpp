#include "app/gereedschap.h"

#include "basis/taal.h"
#include "controls/balk.h"
#include "controls/melding.h"
#include "controls/sneltoetsen.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"
#include "platform/schermwachter.h"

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
    // The overlay under the pointer takes the keyboard, so Escape reaches it.
    if (isKeuze(gekozen_)) lagen_.geefToetsenbord(QCursor::pos());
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

void Gereedschap::knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) {
    Q_EMIT knipGevraagd(vorm, lasso, scherm);
    if (diensten_.knip) diensten_.knip(vorm, lasso, scherm);
}
