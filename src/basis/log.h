#pragma once

#include <QString>

// The diagnostic log: "log.txt" in the application's data folder, one
// timestamped line per call, appended. Writing never fails towards the caller.
class Log {
public:
    static void schrijf(const QString& bericht);
    // The log file the next call appends to.
    static QString pad();
};
