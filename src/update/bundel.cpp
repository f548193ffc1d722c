/*
 * Reads an application folder through its Info.plist and judges it as an install candidate. `open`
 * accepts only a real folder, not a link, whose Info.plist loads. `rond` walks up from an
 * executable through Contents/Linux and Contents to that folder. `controleer` checks the
 * executable, identifier and version before the signature, so the signature check runs last.
 */
#include "update/bundel.h"

#include "update/handtekening.h"
#include "update/infoplist.h"

#include <QDir>
#include <QFileInfo>

namespace Bundel {

std::optional<QString> Info::tekst(const QString& sleutel) const {
    const auto i = teksten.constFind(sleutel);
    if (i == teksten.constEnd()) return std::nullopt;
    return *i;
}

std::optional<QString> Info::programma() const {
    const std::optional<QString> naam = tekst("CFBundleExecutable");
    // A name with "/", or one that is "." or "..", could point outside Contents/Linux, so it
    // counts as no executable.
    if (!naam || naam->isEmpty() || naam->contains(u'/') || *naam == u"." || *naam == u"..")
        return std::nullopt;
    return map + "/Contents/Linux/" + *naam;
}

std::optional<Info> open(const QString& map) {
    const QFileInfo f(map);
    if (!f.isDir() || f.isSymLink()) return std::nullopt;
    std::optional<QHash<QString, QString>> teksten = InfoPlist::laad(map + "/Contents/Info.plist");
    if (!teksten) return std::nullopt;
    return Info{map, std::move(*teksten)};
}

std::optional<Info> rond(const QString& programma) {
    const QFileInfo exe(programma);
    const QDir linux = exe.dir();
    if (linux.dirName() != u"Linux") return std::nullopt;
    QDir contents = linux;
    if (!contents.cdUp() || contents.dirName() != u"Contents") return std::nullopt;
    QDir app = contents;
    if (!app.cdUp()) return std::nullopt;
    std::optional<Info> info = open(app.absolutePath());
    // Info.plist must name this very file: …/Contents/Linux/brimvel matches only when
    // CFBundleExecutable is "brimvel".
    if (!info || info->programma() != info->map + "/Contents/Linux/" + exe.fileName()) return std::nullopt;
    return info;
}

bool controleer(const QString& app, const QString& versie, const std::optional<QString>& identiteit,
                const QByteArray& sleutel) {
    const std::optional<Info> info = open(app);
    if (!info) return false;
    const std::optional<QString> programma = info->programma();
    if (!programma) return false;
    const QFileInfo exe(*programma);
    if (!exe.isFile() || exe.isSymLink() || !exe.isExecutable()) return false;
    // Both sides are optionals: a folder without an identifier matches only when `identiteit` is
    // none.
    if (info->tekst("CFBundleIdentifier") != identiteit) return false;
    if (info->tekst("CFBundleShortVersionString") != versie) return false;
    return Handtekening::klopt(app, sleutel);
}

} // namespace Bundel
