// Writes the desktop entry and the AppStream data of the package:
//   brimvel-bureaublad <AppStream template> <desktop entry out> <AppStream data out>
#include "app/opdrachtregelbestanden.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

bool schrijf(const char* pad, const QString& tekst) {
    QSaveFile f(QString::fromLocal8Bit(pad));
    return f.open(QIODevice::WriteOnly) && f.write(tekst.toUtf8()) >= 0 && f.commit();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <AppStream template> <desktop entry> <AppStream data>\n", argv[0]);
        return 2;
    }
    QFile sjabloon(QString::fromLocal8Bit(argv[1]));
    if (!sjabloon.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!schrijf(argv[2], bureaubladItem()) ||
        !schrijf(argv[3], appstreamData(QString::fromUtf8(sjabloon.readAll())))) {
        std::fprintf(stderr, "%s: cannot write the files\n", argv[0]);
        return 1;
    }
    return 0;
}
