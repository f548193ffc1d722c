#pragma once

#include <QString>

// The shell script that swaps a ready version in after Brimvel has ended.
namespace Wisselscript {

// A path as one shell word, spaces and quotes included: between single
// quotes, with every "'" written as '\''.
QString aanhalen(const QString& pad);

// The script, four lines, without a final line feed:
//   1. wait, in half-second steps, until process `pid` has ended;
//   2. remove a backup left by an earlier attempt (`app` + ".oud");
//   3. move `app` to the backup, copy `nieuw` to `app` with cp -a and remove
//      the backup; when the copy fails, remove what it left at `app` and move
//      the backup back;
//   4. start the program at `programma` (a path inside `app`) detached, which
//      is the new version when the swap succeeded and the old one otherwise.
QString maak(qint64 pid, const QString& app, const QString& nieuw, const QString& programma);

} // namespace Wisselscript
