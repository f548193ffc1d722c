#pragma once

#include <QByteArray>
#include <QString>

// What a release needs beside the signed application folder: the zip archive
// with the folder at its top, and the manifest that announces it.
namespace Pakket {

// Writes the folder `map` into a zip archive at `zip`, under the folder's own
// name, with permission bits and links kept (links are stored, not followed).
bool inpakken(const QString& map, const QString& zip, QString* fout = nullptr);

// The manifest for version `versie` whose archive is at `zipUrl`.
QByteArray lijst(const QString& versie, const QString& zipUrl, const QString& sha256);

} // namespace Pakket
