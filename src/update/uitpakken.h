#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Unpacks an update archive (zip) into a folder, in process. Nothing is ever
// written outside that folder: entries with an absolute path or a ".." piece,
// links whose target is absolute or climbs with "..", hard links to outside
// entries, and kinds other than files, folders and links are refused, and so is
// an archive that unpacks to more than the limits allow.
namespace Uitpakken {

struct Grenzen {
    qint64 bytes = qint64(1) << 30; // the content of all files together
    qint64 stukken = 100'000;       // entries
};

// Unpacks the zip archive at `archief` into the existing folder `doel`.
// False with `fout` set when it refused or failed; part of the archive may
// then be in `doel`.
bool zip(const QString& archief, const QString& doel, QString* fout = nullptr, Grenzen grenzen = {});
// The same for an archive in memory.
bool zipUitGeheugen(const QByteArray& archief, const QString& doel, QString* fout = nullptr,
                    Grenzen grenzen = {});

// Removes the folder `map` and everything in it, links not followed, whatever bytes the
// names hold (an archive may bring names that are no valid text). True when it is gone.
bool wis(const QString& map);

} // namespace Uitpakken
