// The console messages of the hidden page on any input, as the bridge reads them: one message per
// line, the pieces of a reply gathered per tag, and the outcome made into a reply.
#include "site/antwoord.h"
#include "site/brugscript.h"

#include <QHash>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

namespace {

void eis(bool waar) {
    if (!waar) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString invoer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QHash<QString, QString> teksten;
    for (const QString& bericht : invoer.split(u'\n')) {
        const std::optional<Brugscript::Uitslag> u = Brugscript::lees(bericht);
        if (!u) continue;
        eis(u->nonce.size() == 32);
        eis(!(u->deel && u->fout));
        if (u->deel) {
            teksten[u->nonce] += *u->deel;
            continue;
        }
        const QString tekst = teksten.take(u->nonce);
        if (u->fout || !u->resultaat.isObject()) continue;
        QJsonObject resultaat = u->resultaat.toObject();
        const QJsonValue lengte = resultaat.take("lengte");
        if (lengte.isDouble()) resultaat.insert("data", tekst);
        const std::optional<Antwoord> a = Antwoord::uitResultaat(resultaat);
        eis(a.has_value());
        if (a->ok) eis(resultaat.value("ok").toBool());
        (void)a->ingelogd();
    }
    return 0;
}
