// The manifest's checks and the version comparison on any input. The first line is the
// running version, the rest the manifest body.
#include "update/lijst.h"
#include "update/versies.h"

#include <cstddef>
#include <cstdint>

namespace {

void eis(bool waar) {
    if (!waar) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray invoer(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype regel = invoer.indexOf('\n');
    const QString huidig = QString::fromUtf8(regel < 0 ? QByteArray() : invoer.left(regel));
    const QByteArray body = regel < 0 ? invoer : invoer.mid(regel + 1);
    const QString origin = QStringLiteral("https://nl.brimvel.invalid");

    const Lijst::Uitslag u = Lijst::lees(body, huidig, origin);
    if (u.soort == Lijst::Uitslag::nieuw) {
        // An offer is only ever a newer version, without "/", from the update origin.
        eis(!u.aanbod.versie.contains(u'/'));
        eis(Versies::nieuwer(u.aanbod.versie, huidig));
        eis(u.aanbod.zip.isValid());
        eis(u.aanbod.zip.scheme() == u"https" && u.aanbod.zip.host() == u"nl.brimvel.invalid" &&
            u.aanbod.zip.port() == -1);
        eis(u.aanbod.sha256 == u.aanbod.sha256.toLower());
    }
    if (u.soort == Lijst::Uitslag::fout) eis(!u.reden.isEmpty());

    // The comparison is a strict order on versions: never newer than itself, never both
    // ways, and a trailing ".0" or empty piece changes nothing.
    const QString a = huidig;
    const QString b = QString::fromUtf8(body.left(80));
    eis(!Versies::nieuwer(a, a));
    eis(!(Versies::nieuwer(a, b) && Versies::nieuwer(b, a)));
    eis(Versies::nieuwer(a + QStringLiteral(".0"), b) == Versies::nieuwer(a, b));
    eis(Versies::nieuwer(a + QStringLiteral(".."), b) == Versies::nieuwer(a, b));
    return 0;
}
