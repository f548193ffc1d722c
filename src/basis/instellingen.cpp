#include "basis/instellingen.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "platform/opslag.h"

#include <cmath>

namespace {

// A plain-http origin is only trusted on the two loopback forms, where the
// stand-in website runs. After the host may come nothing, a path, or a port
// followed by nothing or a path; anything else (a longer host name such as
// "localhost.example.org", or user info before an "@") would put the session
// on another machine without encryption.
bool isLoopback(const QString& waarde) {
    for (const QLatin1StringView begin :
         {QLatin1StringView("http://127.0.0.1"), QLatin1StringView("http://localhost")}) {
        if (!waarde.startsWith(begin)) continue;
        const QStringView rest = QStringView(waarde).sliced(begin.size());
        if (rest.isEmpty() || rest.front() == u'/') return true;
        if (rest.front() != u':') return false;
        qsizetype i = 1;
        while (i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9')
            ++i;
        return i > 1 && (i == rest.size() || rest[i] == u'/');
    }
    return false;
}

} // namespace

namespace Instellingen {

bool isPlek(const double& v) {
    // Far beyond any desktop: a larger number is damage, not a place.
    return std::isfinite(v) && std::abs(v) <= 1e6;
}

bool isTaalCode(const QString& v) {
    return Taal::codes().contains(v);
}

bool isSiteOrigin(const QString& v) {
    return v.startsWith(QLatin1StringView("https://")) || isLoopback(v);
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

namespace {

// A settings file that cannot be written is said once, not at every toolbar
// drag; once a write works again, the next failure is news again.
void meld(bool geschreven) {
    static bool gemeld = false;
    if (geschreven) {
        gemeld = false;
        return;
    }
    if (gemeld) return;
    gemeld = true;
    Log::schrijf(QStringLiteral("Instellingen niet bewaard: ") + Opslag::proces().fout());
}

} // namespace

void zetWaarde(const char* naam, const QVariant& waarde) {
    meld(Opslag::proces().zet(QString::fromLatin1(naam), waarde));
}

void wisWaarde(const char* naam) {
    meld(Opslag::proces().wis(QString::fromLatin1(naam)));
}

} // namespace Instellingen
