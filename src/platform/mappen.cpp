/*
 * Builds Brimvel's folder paths by appending fixed subpaths to Qt's writable XDG locations; no
 * folder is created here.
 */
#include "platform/mappen.h"

#include <QStandardPaths>

namespace Mappen {

QString data() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Brimvel";
}

QString updateCache() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Brimvel/update";
}

} // namespace Mappen
