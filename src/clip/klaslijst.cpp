/*
 * Turns the website's session reply into a bounded list of classes, keeping only well-typed
 * entries within the length limits.
 */
#include "clip/klaslijst.h"

#include <QJsonArray>

namespace Klaslijst {

Uitkomst lees(const QJsonObject& data) {
    Uitkomst uit;
    uit.ingelogd = data.value("ingelogd").isBool() && data.value("ingelogd").toBool();
    if (!uit.ingelogd) return uit;
    const QJsonArray lijst = data.value("klassen").toArray();
    for (const QJsonValue& v : lijst) {
        // Counts only the classes kept, so skipped entries do not use up the 500.
        if (uit.klassen.size() == meeste) break;
        const QJsonObject k = v.toObject();
        if (!k.value("id").isString() || !k.value("naam").isString()) continue;
        QString id = k.value("id").toString();
        if (id.size() > langsteId) continue;
        QString naam = k.value("naam").toString();
        if (naam.size() > langsteNaam) {
            // Keeps 199 units plus "…", 200 in all; if unit 198 starts a surrogate pair, 198 are
            // kept and the name is 199 long.
            qsizetype eind = langsteNaam - 1;
            // Never half a character that takes two code units.
            if (naam[eind - 1].isHighSurrogate()) --eind;
            naam = naam.left(eind) + u'…';
        }
        uit.klassen.append({std::move(id), std::move(naam)});
    }
    const QJsonValue open = data.value("open").toObject().value("klasId");
    if (open.isString() && open.toString().size() <= langsteId) uit.open = open.toString();
    return uit;
}

} // namespace Klaslijst
