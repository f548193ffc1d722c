#include "basis/instellingen.h"

#include "platform/opslag.h"

#include <cmath>

namespace Instellingen {

bool isPlek(const double& v) {
    // Far beyond any desktop: a larger number is damage, not a place.
    return std::isfinite(v) && std::abs(v) <= 1e6;
}

bool isTaalCode(const QString& v) {
    return v.size() == 2 && v.front().isLower() && v.back().isLower();
}

bool isNietLeeg(const QString& v) {
    return !v.trimmed().isEmpty();
}

bool isKlaarTekst(const QString& v) {
    const qsizetype streep = v.indexOf(u'|');
    return streep > 0 && streep < v.size() - 1;
}

std::optional<QString> lees(const Sleutel<QString>& sleutel) {
    const QVariant v = Opslag::proces().lees(QString::fromLatin1(sleutel.naam));
    if (v.isValid() && v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (sleutel.geldig(s)) return s;
    }
    return sleutel.standaard;
}

std::optional<double> lees(const Sleutel<double>& sleutel) {
    const QVariant v = Opslag::proces().lees(QString::fromLatin1(sleutel.naam));
    // The settings file keeps numbers as text; both forms count.
    if (v.isValid() && (v.typeId() == QMetaType::QString || v.canConvert<double>()) &&
        v.typeId() != QMetaType::QStringList) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && sleutel.geldig(d)) return d;
    }
    return sleutel.standaard;
}

void zetWaarde(const char* naam, const QVariant& waarde) {
    Opslag::proces().zet(QString::fromLatin1(naam), waarde);
}

void wisWaarde(const char* naam) {
    Opslag::proces().wis(QString::fromLatin1(naam));
}

} // namespace Instellingen
