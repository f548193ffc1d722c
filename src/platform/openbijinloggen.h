#pragma once

#include <QString>

// Whether Brimvel opens when the teacher logs in to the computer.
class OpenBijInloggen {
public:
    virtual ~OpenBijInloggen() = default;
    // True exactly when Brimvel is registered to open at login.
    virtual bool aan() const = 0;
    // Registers (`aan`) or unregisters Brimvel. False when that failed, with
    // the reason in `fout` (where given); what was registered then stays.
    virtual bool zet(bool aan, QString* fout) = 0;
    // At start: a registration that would start another program than this one (a removed
    // package, a moved application folder) is made to start this one. False when that failed,
    // with the reason in `fout`.
    virtual bool werkBij(QString* fout) {
        (void)fout;
        return true;
    }
};
