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
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const qint64 grootte = f.size();
    if (grootte > 0) {
        if (uchar* inhoud = f.map(0, grootte)) {
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(inhoud), grootte));
            f.unmap(inhoud);
        } else if (!hash.addData(&f)) {
            // Not mappable (a special file system): read it in pieces instead.
            if (fout) *fout = f.errorString();
            return std::nullopt;
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace Vingerafdruk
