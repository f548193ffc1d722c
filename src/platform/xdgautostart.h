#pragma once

#include "platform/openbijinloggen.h"

#include <QString>

// Opening at login as the freedesktop.org desktops do it: a desktop entry in
// the autostart folder ($XDG_CONFIG_HOME/autostart) that starts this program.
class XdgAutostart : public OpenBijInloggen {
public:
    // `map` is the autostart folder, `naam` the entry's file name without
    // ".desktop", `programma` the executable the entry starts.
    XdgAutostart(QString map, QString naam, QString programma);

    // An entry the desktop would skip (Hidden=true, or X-GNOME-Autostart-enabled=false
    // for GNOME) counts as not registered.
    bool aan() const override;
    bool zet(bool aan, QString* fout) override;
    // An entry that is on and starts another program is written anew for this one; an entry
    // that is off, or starts this program already, stays as it is.
    bool werkBij(QString* fout) override;

    QString pad() const;
    // The Exec line's value for `programma`: quoted, so any path runs as one
    // argument, with every character the desktop would read as special escaped.
    static QString opdracht(const QString& programma);
    // A string value as a desktop entry writes it: backslash, newline, tab and return escaped.
    static QString tekstWaarde(const QString& tekst);

private:
    QString map_;
    QString naam_;
    QString programma_;
};
