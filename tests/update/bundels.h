#pragma once

#include "update/handtekening.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Application folders, archives and manifests for the updater's tests.
namespace Bundels {

// One key pair for the whole test run; the updater under test trusts its public half.
const Handtekening::Sleutelpaar& sleutels();

struct Vorm {
    QString versie = "1.5.0";
    QString identiteit = "nl.brimvel.Brimvel";
    // The executable Contents/Linux/brimvel.
    QByteArray programma = "#!/bin/sh\n";
    // Signed with this private key; empty: not signed.
    QByteArray prive = sleutels().prive;
};

// Makes the application folder `map` (its parents too) as `b` describes.
void maak(const QString& map, const Vorm& b);

// One entry of a hand-made zip archive.
struct Stuk {
    QByteArray pad;
    char soort = 'f';  // 'f' file, 'd' folder, 'l' symbolic link
    QByteArray inhoud; // a file's content, a link's target
    int modus = 0644;
};
// Writes these entries, in order, as a zip archive.
void schrijfZip(const QString& zip, const QList<Stuk>& stukken);

// A manifest as the website serves it.
QByteArray lijst(const QString& versie, const QString& zipUrl, const QString& sha256);

QByteArray lees(const QString& pad);
void schrijf(const QString& pad, const QByteArray& inhoud);

} // namespace Bundels
