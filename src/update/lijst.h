#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The update manifest: one JSON object on the website that names the newest
// version and, per platform, its archive and the archive's SHA-256.
namespace Lijst {

// The key of this platform's build in the manifest.
inline constexpr const char* platform = "linux";

struct Aanbod {
    QString versie; // contains no "/": it names a folder and part of a file name
    QUrl zip;       // begins with the update origin and "/"
    QString sha256; // in lower case
};

struct Uitslag {
    enum Soort {
        fout,  // the body is not JSON: a failed check
        geen,  // nothing usable or nothing newer: no update
        nieuw, // a newer version is offered
    };
    Soort soort = geen;
    QString reden; // for `fout`: what the parser said
    Aanbod aanbod; // for `nieuw`
};

// Reads a manifest body fetched from `origin` (without a trailing "/") for a
// Brimvel that runs version `huidig`.
Uitslag lees(const QByteArray& body, const QString& huidig, const QString& origin);

} // namespace Lijst
