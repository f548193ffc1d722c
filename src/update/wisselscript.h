#pragma once

#include <QString>

// The shell script that swaps a ready version in after Brimvel has ended.
namespace Wisselscript {

// A path as one shell word, spaces and quotes included: between single
// quotes, with every "'" written as '\''.
QString aanhalen(const QString& pad);

// The script, three lines, without a final line feed:
//   1. wait, in half-second steps, until process `pid` has ended;
//   2. swap `nieuw` (a checked copy of the new version beside `app`) and `app`
//      in one step with `wisselaar --wissel`, then remove the old version, now
//      at `nieuw`; a swap that fails changes nothing;
//   3. start the program at `programma` (a path inside `app`) detached, which
//      is the new version when the swap succeeded and the old one otherwise.
// At no moment is there no application folder, or a half-copied one, at `app`.
QString maak(qint64 pid, const QString& app, const QString& nieuw, const QString& wisselaar,
             const QString& programma);

} // namespace Wisselscript
