#include "controls/sneltoetsen.h"

#include "basis/log.h"
#include "controls/bediening.h"
#include "platform/platform.h"
#include "platform/sneltoetsgreep.h"

Acties acties(Bediening& baas) {
    Acties tabel;
    for (const ActieRegel& r : actieTabel())
        if (r.sneltoets)
            tabel.insert(r.sneltoets,
                         {r.letter, r.macToetsCode, [b = &baas, d = r.doel] { voerUit(*b, d); }});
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
