#include "update/vingerafdruk.h"

#include <QCryptographicHash>
#include <QFile>

namespace Vingerafdruk {

std::optional<QString> sha256(const QString& pad, QString* fout) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fout) *fout = f.errorString();
        return std::nullopt;
    }
    // Read, not mapped: a file with holes on a full file system raises SIGBUS when a mapping
    // touches them, and that would end Brimvel; a read fails with an error instead.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f) || f.error() != QFileDevice::NoError) {
        if (fout) *fout = f.errorString();
        return std::nullopt;
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace Vingerafdruk
