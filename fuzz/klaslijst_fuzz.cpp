// The class list in the website's reply on any input: whatever the reply holds, the classes that
// reach the send panel are bounded in number and length.
#include "clip/klaslijst.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

namespace {

void eis(bool waar) {
    if (!waar) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonObject o =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
            .object();
    const Klaslijst::Uitkomst u = Klaslijst::lees(o);
    eis(u.klassen.size() <= Klaslijst::meeste);
    if (!u.ingelogd) eis(u.klassen.isEmpty() && !u.open);
    for (const Klaslijst::Klas& k : u.klassen) {
        eis(k.id.size() <= Klaslijst::langsteId);
        eis(k.naam.size() <= Klaslijst::langsteNaam);
        // A cut name ends in the ellipsis, never in half a character.
        if (k.naam.size() > 1 && k.naam.endsWith(u'…')) eis(!k.naam[k.naam.size() - 2].isHighSurrogate());
    }
    if (u.open) eis(u.open->size() <= Klaslijst::langsteId);
    return 0;
}
