#include "app/gereedschap.h"

#include "basis/taal.h"
#include "controls/balk.h"
#include "controls/melding.h"
#include "controls/sneltoetsen.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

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
    qDeleteAll(lagen_);
}

const QList<QColor>& Gereedschap::kleuren() {
    static const QList<QColor> palet = {QColor(214, 58, 111), QColor(27, 95, 217), QColor(12, 138, 87),
                                        QColor(23, 44, 73)};
    return palet;
}

bool Gereedschap::heeftInkt() const {
    for (Laag* l : lagen_)
        if (!l->vlak()->strepen().isEmpty()) return true;
    return false;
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
    if (schermenGevolgd_) return;
    schermenGevolgd_ = true;
    // Qt reports a screen change as several signals; one rebuild follows them all.
    auto* uitstel = new QTimer(this);
    uitstel->setSingleShot(true);
    uitstel->setInterval(0);
    connect(uitstel, &QTimer::timeout, this, &Gereedschap::maakLagen);
    auto volg = [this, uitstel](QScreen* s) {
        connect(s, &QScreen::geometryChanged, uitstel, qOverload<>(&QTimer::start));
        connect(s, &QScreen::availableGeometryChanged, uitstel, qOverload<>(&QTimer::start));
        connect(s, &QScreen::physicalDotsPerInchChanged, uitstel, qOverload<>(&QTimer::start));
    };
    for (QScreen* s : QGuiApplication::screens())
        volg(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [uitstel, volg](QScreen* s) {
        volg(s);
        uitstel->start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, uitstel, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, uitstel, qOverload<>(&QTimer::start));
}

void Gereedschap::kies(Stuk stuk) {
    gekozen_ = (stuk == gekozen_) ? Stuk::wijs : stuk;
    for (Laag* l : lagen_)
        l->pasAan(gekozen_);

    if (isKeuze(gekozen_) && !lagen_.isEmpty()) {
        // The overlay under the pointer takes the keyboard, so Escape reaches it.
        const QPoint muis = QCursor::pos();
        Laag* doel = lagen_.first();
        for (Laag* l : lagen_)
            if (l->geometry().contains(muis)) {
                doel = l;
                break;
            }
        doel->show();
        doel->raise();
        doel->activateWindow();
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
    for (Laag* l : lagen_) {
        if (verborgen) {
            l->hide();
        } else {
            l->show();
            l->raise();
        }
    }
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
    for (Laag* l : lagen_) {
        l->show();
        l->raise();
    }
    if (balk_) balk_->show();
    legBovenop();
}

void Gereedschap::wisAlles() {
    for (Laag* l : lagen_) {
        if (l->vlak()->strepen().isEmpty()) continue;
        geschiedenis_.onthoud({Stap::Soort::eraf, l->vlak(), l->vlak()->neemAlles()});
        pas();
    }
}

void Gereedschap::maakLagen() {
    const QList<Laag*> oud = std::exchange(lagen_, {});
    // A stroke still being drawn is finished first, so that it moves with the ink.
    for (Laag* o : oud)
        o->vlak()->rondAf();
    const qreal hoofdHoogte = Schermen::hoofdHoogte();
    for (const Scherm& s : schermen_()) {
        auto* laag = new Laag(s, *this, hoofdHoogte);
        // Ink stays only on a screen whose frame did not change.
        for (Laag* o : oud)
            if (o->scherm().frame == s.frame) {
                laag->vlak()->zetStrepen(o->vlak()->strepen());
                break;
            }
        if (!verborgen_) {
            laag->show();
            laag->raise();
        }
        lagen_.append(laag);
    }
    for (Laag* o : oud)
        o->close();       // deletes itself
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
