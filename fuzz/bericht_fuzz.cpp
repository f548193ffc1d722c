// The frames of the web process on any input, in pieces of any size: the reader never reads
// outside what it got, gives the same messages however the bytes are cut, and once the stream
// broke it stays broken.
#include "site/bericht.h"

#include <cstddef>
#include <cstdint>

namespace {

void eis(bool waar) {
    if (!waar) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks where the stream is cut; the rest is the stream.
    const std::size_t stap = 1 + data[0] % 64;
    const QByteArray stroom(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    Bericht::Lezer heel;
    const auto ineens = heel.lees(stroom);

    Bericht::Lezer stukje;
    QList<QJsonObject> inStukken;
    bool gebroken = false;
    for (qsizetype i = 0; i < stroom.size(); i += qsizetype(stap)) {
        const auto erbij = stukje.lees(stroom.mid(i, qsizetype(stap)));
        if (!erbij) {
            gebroken = true;
            eis(stukje.gebroken());
            eis(!stukje.lees("x"));
            break;
        }
        inStukken += *erbij;
    }
    if (ineens) {
        eis(!gebroken);
        eis(*ineens == inStukken);
    } else {
        eis(heel.gebroken());
    }
    // What a reply field makes of any message, and back.
    for (const QJsonObject& o : inStukken) {
        const std::optional<Antwoord> a = Bericht::uitVeld(o.value("antwoord"));
        if (a) eis(Bericht::uitVeld(Bericht::alsVeld(a))->status == a->status);
        eis(Bericht::Lezer().lees(Bericht::verpak(o)).value_or(QList<QJsonObject>{}) ==
            QList<QJsonObject>{o});
    }
    return 0;
}
