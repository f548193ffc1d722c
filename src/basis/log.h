#pragma once

#include <QString>

// The diagnostic log: "log.txt" in the application's data folder, one
// timestamped line per call, appended. Writing never fails towards the caller.
// A message that comes again straight after itself is not written again: when
// another one comes (or the process ends), a line "… 420 times" says how often
// the one above came in all. The log is kept under `grens` bytes: a full log
// becomes "log.1.txt", replacing the one before, and a new log begins.
class Log {
public:
    static constexpr qint64 grens = 1024 * 1024;

    static void schrijf(const QString& bericht);
    // The log file the next call appends to.
    static QString pad();
    // The log before it, once that was full.
    static QString vorigePad();
};
