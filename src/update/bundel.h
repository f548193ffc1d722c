#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The application folder Brimvel.app: Contents/Info.plist, the executable in
// Contents/Linux and the signatures in Contents/Signature2 and Contents/Signature.
namespace Bundel {

inline constexpr const char* naam = "Brimvel.app";

struct Info {
    QString map;                     // the folder itself
    QHash<QString, QString> teksten; // the text values of its Info.plist

    std::optional<QString> tekst(const QString& sleutel) const;
    // Contents/Linux/<CFBundleExecutable>, when that names a plain file name.
    std::optional<QString> programma() const;
};

// The folder at `map` read as an application folder: a folder with a readable
// Info.plist; nothing otherwise.
std::optional<Info> open(const QString& map);

// The application folder that holds the executable at `programma`: its
// Contents/Linux folder holds it and its Info.plist names it. Nothing for a
// build tree or a system-wide installation.
std::optional<Info> rond(const QString& programma);

// Whether `app` is acceptable as version `versie` of the application whose
// identifier is `identiteit` (none: an application without one): it opens as
// an application folder with a launchable executable, has the same identifier,
// exactly that version text, and is signed by `sleutel` (32 raw bytes).
bool controleer(const QString& app, const QString& versie, const std::optional<QString>& identiteit,
                const QByteArray& sleutel);

} // namespace Bundel
