#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points this process's home and XDG folders into `thuis`, so a test run or a benchmark never
// touches the user's settings, log, cache or web profile. The runtime folder is private to its
// owner, as the XDG rules want it.
inline void eigenThuis(const QTemporaryDir& thuis) {
    for (const char* var :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString map = thuis.path() + "/" + var;
        QDir().mkpath(map);
        QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, map.toUtf8());
    }
}
