#include "drawing/lagen.h"

#include "basis/log.h"
#include "drawing/geschiedenis.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"
#include "platform/samensteller.h"
#include "platform/venster.h"

#include <QApplication>
#include <QCursor>

#include <memory>

Lagen::Lagen() {
    // Held again now and then: a menu of this program takes the pointer for
    // itself and lets it go when it closes.
    grijpen_.setInterval(400);
    QObject::connect(&grijpen_, &QTimer::timeout, &ontvanger_, [this] { volgMuis(); });
}

Lagen::~Lagen() {
    ruimOp();
}

void Lagen::ruimOp() {
    const QList<Laag*> oud = std::exchange(lijst_, {});
    volgMuis();
    qDeleteAll(oud);
    for (const Weg& w : std::exchange(weg_, {}))
        delete w.vlak;
}

void Lagen::zetGevormd(bool gevormd) {
    gevormd_ = gevormd;
    for (Laag* l : lijst_)
        l->zetGevormd(gevormd);
    if (gemeld_ != gevormd) {
        gemeld_ = gevormd;
        Log::schrijf(gevormd
                         ? QStringLiteral("Lagen: geen compositor, de vensters hebben de vorm van de inkt "
                                          "(markeerstift gearceerd)")
                         : QStringLiteral("Lagen: doorzichtig, een compositor toont wat eronder ligt"));
    }
    volgMuis();
}

void Lagen::volgMuis() {
    bool getoond = false;
    for (Laag* l : lijst_)
        getoond |= l->isVisible();
    if (!gevormd_ || gekozen_ == Stuk::wijs || !getoond) {
        grijpen_.stop();
        if (std::exchange(gegrepen_, false)) Venster::laatMuisLos();
        return;
    }
    grijpen_.start();
    // Not while a menu of ours has it, nor in the middle of a click or a stroke.
    if (QApplication::activePopupWidget() || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    if (Laag* doel = onder(QCursor::pos()); doel && doel->isVisible()) gegrepen_ = Venster::grijpMuis(doel);
}

void Lagen::bouw(const QList<Scherm>& schermen, Baas& baas, bool verborgen, Geschiedenis* geschiedenis) {
    QList<Laag*> over = std::exchange(lijst_, {});
    // A stroke still being drawn is finished first, so that it moves with the ink.
    for (Laag* o : over)
        o->vlak()->rondAf();
    const qreal hoofdHoogte = Schermen::hoofdHoogte();
    Samensteller& samensteller = Samensteller::shared();
    if (!gemeld_) {
        QObject::connect(&samensteller, &Samensteller::veranderd, &ontvanger_,
                         [this](bool actief) { zetGevormd(!actief); });
    }
    gevormd_ = !samensteller.actief();
    const auto neem = [&](auto gelijk) -> Laag* {
        const auto i = std::find_if(over.begin(), over.end(), gelijk);
        if (i == over.end()) return nullptr;
        Laag* l = *i;
        over.erase(i);
        return l;
    };
    QList<Laag*> vervangen; // old overlays whose ink moved to a new one
    for (const Scherm& s : schermen) {
        // The same screen as before: its window stays, and nothing is drawn again.
        if (Laag* zelfde = neem([&](Laag* o) {
                return o->scherm().frame == s.frame && qFuzzyCompare(o->scherm().schaal, s.schaal);
            })) {
            zelfde->zetScherm(s, hoofdHoogte);
            lijst_.append(zelfde);
            continue;
        }
        auto* laag = new Laag(s, baas, hoofdHoogte);
        laag->zetGevormd(gevormd_);
        laag->zetBuiten([this] { volgMuis(); });
        Tekenvlak* van = nullptr;
        std::unique_ptr<Tekenvlak> terug;
        if (Laag* o = neem([&](Laag* o) { return o->scherm().frame == s.frame; })) {
            van = o->vlak(); // the same place at another scale
            vervangen.append(o);
        } else {
            const auto w = std::find_if(weg_.begin(), weg_.end(),
                                        [&](const Weg& w) { return w.naam == s.naam && w.frame == s.frame; });
            if (w != weg_.end()) {
                terug.reset(w->vlak);
                van = w->vlak;
                weg_.erase(w);
            }
        }
        if (van) {
            laag->vlak()->neemOver(*van);
            if (geschiedenis) geschiedenis->verhuis(van, laag->vlak());
        }
        if (!verborgen) {
            laag->show();
            laag->raise();
        }
        lijst_.append(laag);
    }
    // Screens that went away: their ink waits for them.
    for (Laag* o : std::as_const(over)) {
        if (o->vlak()->strepen().isEmpty()) continue;
        weg_.append({o->scherm().naam, o->scherm().frame, o->geefVlak()});
        if (weg_.size() > maxWeg) delete weg_.takeFirst().vlak;
    }
    for (Laag* o : over + vervangen)
        o->close(); // deletes itself
    gekozen_ = baas.gekozen();
    zetGevormd(gevormd_);
}

bool Lagen::heeftInkt() const {
    for (Laag* l : lijst_)
        if (!l->vlak()->strepen().isEmpty()) return true;
    return false;
}

void Lagen::pasAan(Stuk gekozen) {
    gekozen_ = gekozen;
    for (Laag* l : lijst_)
        l->pasAan(gekozen);
    volgMuis();
}

void Lagen::toon() {
    for (Laag* l : lijst_) {
        l->show();
        l->raise();
    }
    volgMuis();
}

void Lagen::verberg() {
    for (Laag* l : lijst_)
        l->hide();
    volgMuis();
}

Laag* Lagen::onder(QPoint muis) const {
    for (Laag* l : lijst_)
        if (l->geometry().contains(muis)) return l;
    return lijst_.isEmpty() ? nullptr : lijst_.first();
}
