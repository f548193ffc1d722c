/*
 * Builds the hot-key table from the action rows that carry a key, then grabs each key through the
 * platform grabber, whose presses come back as ids to druk(). Refused keys are logged and kept in
 * bezet_, refreshed at every layout change; nieuwBezet fires only when an id joins the list.
 */
#include "controls/sneltoetsen.h"

#include "basis/acties.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "controls/bediening.h"
#include "platform/platform.h"
#include "platform/sneltoetsgreep.h"

// Each lambda keeps a pointer to baas, so baas must outlive the table and every Sneltoetsen built
// from it.
Acties acties(Bediening& baas) {
    Acties tabel;
    for (const ActieRegel& r : actieTabel())
        if (r.sneltoets)
            tabel.insert(r.sneltoets,
                         {r.letter, r.macToetsCode, [b = &baas, d = r.doel] { voerUit(*b, d); }, r.doel});
    return tabel;
}

Sneltoetsen::Sneltoetsen(Bediening& baas, QObject* ouder)
    : QObject(ouder), acties_(acties(baas)),
      greep_(Platform::sneltoetsGreep([this](quint32 id) { druk(id); })) {}

Sneltoetsen::~Sneltoetsen() = default;

void Sneltoetsen::registreer() {
    if (!greep_->beschikbaar()) {
        Log::schrijf(QStringLiteral("Sneltoetsen werken alleen onder X11"));
        return;
    }
    QList<quint32> geweigerd;
    for (auto i = acties_.cbegin(); i != acties_.cend(); ++i) {
        // The grabber is given the letter in lowercase, whatever case the table stores.
        const char letter = char(QChar::fromLatin1(i->letter).toLower().toLatin1());
        if (!greep_->grijp(i.key(), letter)) geweigerd.append(i.key());
    }
    neemOp(geweigerd);
    greep_->volgIndeling([this](const QList<quint32>& nu) { neemOp(nu); });
}

void Sneltoetsen::neemOp(const QList<quint32>& geweigerd) {
    bool nieuw = false;
    for (quint32 id : geweigerd) {
        if (bezet_.contains(id)) continue; // said once, not again at every layout change
        nieuw = true;
        // The id, then the combination as the teacher reads it.
        Log::schrijf(QStringLiteral("Sneltoets ") + QString::number(id) +
                     QStringLiteral(" is al in gebruik (") + Taal::sneltoets(acties_.value(id).letter) +
                     u')');
    }
    // Replaced, not merged: a key freed by a layout change drops out of the list.
    bezet_ = geweigerd;
    if (nieuw) emit nieuwBezet();
}

QList<Actie> Sneltoetsen::bezet() const {
    QList<Actie> uit;
    for (auto i = acties_.cbegin(); i != acties_.cend(); ++i)
        if (bezet_.contains(i.key())) uit.append(*i);
    return uit;
}

void Sneltoetsen::druk(quint32 id) {
    const auto i = acties_.constFind(id);
    if (i != acties_.cend() && i->doe) i->doe();
}
