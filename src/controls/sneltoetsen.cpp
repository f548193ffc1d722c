#include "controls/sneltoetsen.h"

#include "app/log.h"
#include "controls/bediening.h"
#include "platform/sneltoetsgreep.h"

Acties acties(Bediening& baas) {
    Bediening* b = &baas;
    return {
        {1, {'B', 11, [b] { b->zetVerborgen(!b->verborgen()); }}},
        {2, {'P', 35, [b] { b->kies(Stuk::pen); }}},
        {3, {'M', 46, [b] { b->kies(Stuk::markeer); }}},
        {4, {'E', 14, [b] { b->kies(Stuk::gum); }}},
        {5, {'W', 13, [b] { b->kies(Stuk::wijs); }}},
        {6, {'K', 40, [b] { b->kies(Stuk::knip); }}},
        {7, {'L', 37, [b] { b->kies(Stuk::lasso); }}},
        {8, {'Z', 6, [b] { b->maakOngedaan(); }}},
        {9, {'Y', 16, [b] { b->doeOpnieuw(); }}},
    };
}

Sneltoetsen::Sneltoetsen(Bediening& baas, QObject* ouder)
    : QObject(ouder), acties_(acties(baas)),
      greep_(new SneltoetsGreep([this](quint32 id) { druk(id); }, this)) {}

Sneltoetsen::~Sneltoetsen() = default;

void Sneltoetsen::registreer() {
    if (!greep_->beschikbaar()) {
        Log::schrijf(QStringLiteral("Sneltoetsen werken alleen onder X11"));
        return;
    }
    for (auto i = acties_.cbegin(); i != acties_.cend(); ++i) {
        const char letter = char(QChar::fromLatin1(i->letter).toLower().toLatin1());
        if (!greep_->grijp(i.key(), letter))
            Log::schrijf(QStringLiteral("Sneltoets ") + QString::number(i.key()) +
                         QStringLiteral(" is al in gebruik"));
    }
}

void Sneltoetsen::druk(quint32 id) {
    const auto i = acties_.constFind(id);
    if (i != acties_.cend() && i->doe) i->doe();
}
