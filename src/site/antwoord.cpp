#include "site/antwoord.h"

#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace {

std::optional<int> alsGeheel(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

} // namespace

std::optional<Antwoord> Antwoord::uitResultaat(const QJsonValue& resultaat) {
    if (!resultaat.isObject()) return std::nullopt;
    const QJsonObject o = resultaat.toObject();

    Antwoord a;
    a.ok = o.value("ok").isBool() && o.value("ok").toBool();
    a.status = alsGeheel(o.value("status")).value_or(0);
    // "null", an array or a bare value in the body is no data; neither is text that is no JSON.
    if (o.value("data").isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(o.value("data").toString().toUtf8());
        if (doc.isObject()) a.data = doc.object();
    }
    return a;
}

bool Antwoord::ingelogd() const {
    return data && data->value("ingelogd").isBool() && data->value("ingelogd").toBool();
}
