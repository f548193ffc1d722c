#pragma once

#include <QSet>
#include <QString>
#include <optional>

// Asking a running browser to do something by script, where the system lets a
// program do that.
class Browserscripts {
public:
    // What running one script gave: its text result, and the error the run reported.
    struct Uitvoer {
        std::optional<QString> tekst;
        std::optional<QString> fout;
    };
    virtual ~Browserscripts() = default;
    // The running browsers that could be asked, by the name the system knows them.
    virtual QSet<QString> lopend() = 0;
    virtual Uitvoer voer(const QString& bron) = 0;
};
