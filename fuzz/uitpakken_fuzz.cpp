// Unpacking any bytes as an update archive: it may refuse, but it may never write outside
// its folder, leave a link that points out of it or a set-id file, or crash.
#include "update/uitpakken.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void eis(bool waar) {
    if (!waar) __builtin_trap();
}

// A cage around the unpack folder; whatever appears beside the folder escaped it.
QString kooi() {
    static QTemporaryDir dir(QDir::tempPath() + "/brimvel-uitpakken-fuzz-XXXXXX");
    return dir.path();
}

// Every entry below the folder, by its bytes: only files, folders and links that stay inside.
int bekijk(const char* pad, const struct stat* st, int soort, FTW*) {
    eis(soort == FTW_F || soort == FTW_D || soort == FTW_SL || soort == FTW_SLN);
    eis(S_ISREG(st->st_mode) || S_ISDIR(st->st_mode) || S_ISLNK(st->st_mode));
    eis((st->st_mode & (S_ISUID | S_ISGID)) == 0);
    if (S_ISLNK(st->st_mode)) {
        char doel[4096];
        const ssize_t n = readlink(pad, doel, sizeof doel - 1);
        eis(n > 0);
        doel[n] = '\0';
        eis(doel[0] != '/');
        for (const char* stuk = doel; stuk;
             stuk = std::strchr(stuk, '/') ? std::strchr(stuk, '/') + 1 : nullptr)
            eis(std::strncmp(stuk, "../", 3) != 0 && std::strcmp(stuk, "..") != 0);
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString doel = kooi() + "/a/b/uit";
    eis(QDir().mkpath(doel));
    const QByteArray archief(reinterpret_cast<const char*>(data), qsizetype(size));
    Uitpakken::zipUitGeheugen(archief, doel, nullptr, {.bytes = 1 << 20, .stukken = 1000});

    const auto filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    eis(QDir(kooi()).entryList(filter) == QStringList{"a"});
    eis(QDir(kooi() + "/a").entryList(filter) == QStringList{"b"});
    eis(QDir(kooi() + "/a/b").entryList(filter) == QStringList{"uit"});
    eis(nftw(QFile::encodeName(doel).constData(), bekijk, 16, FTW_PHYS) == 0);
    eis(Uitpakken::wis(kooi() + "/a"));
    return 0;
}
