/*
 * Turns a fetched manifest body into an update verdict. Only a JSON parse failure gives `fout`.
 * Each later check that fails returns the default `geen`. Passing all of them gives `nieuw` with
 * the version, the archive URL and its lower-cased digest.
 */
#include "update/lijst.h"

#include "update/versies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace Lijst {

Uitslag lees(const QByteArray& body, const QString& huidig, const QString& origin) {
    QJsonParseError fout;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &fout);
    if (fout.error != QJsonParseError::NoError)
        return {.soort = Uitslag::fout, .reden = fout.errorString(), .aanbod = {}};

    // Every check in turn; the first that fails means there is no update.
    const Uitslag geen{};
    if (!doc.isObject()) return geen;
    const QJsonObject lijst = doc.object();
    const QJsonValue versie = lijst.value("versie");
    if (!versie.isString() || versie.toString().contains(u'/')) return geen;
    if (!Versies::nieuwer(versie.toString(), huidig)) return geen;
    const QJsonValue bouw = lijst.value(QLatin1StringView(platform));
    if (!bouw.isObject()) return geen;
    const QJsonValue zip = bouw.toObject().value("zip");
    if (!zip.isString() || !zip.toString().startsWith(origin + u'/')) return geen;
    const QJsonValue sha = bouw.toObject().value("zipSha256");
    if (!sha.isString()) return geen;
    const QUrl url(zip.toString(), QUrl::StrictMode);
    if (!url.isValid()) return geen;

    return {.soort = Uitslag::nieuw,
            .reden = {},
            .aanbod = {.versie = versie.toString(), .zip = url, .sha256 = sha.toString().toLower()}};
}

} // namespace Lijst
