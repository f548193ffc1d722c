#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// Opening Brimvel when the teacher logs in.
class Autostart {
public:
    virtual ~Autostart() = default;
    // Whether the session will start Brimvel at the next login.
    virtual bool aan() const = 0;
    // Turns it on or off. False, with a description in `fout` when given, when
    // that did not work; the state is then whatever aan() reports.
    virtual bool zet(bool aan, QString* fout) = 0;

    // This platform's form, for the running executable.
    static std::unique_ptr<Autostart> maak();
};

// The freedesktop form: a desktop entry in $XDG_CONFIG_HOME/autostart that a
// session starts at login. A system-wide entry of the same name (in
// $XDG_CONFIG_DIRS) counts too and is switched off by a user entry that hides it.
class XdgAutostart : public Autostart {
public:
    // `naam`: the entry's file name; `programma`: the executable the entry starts.
    XdgAutostart(QString naam, QString programma);

    bool aan() const override;
    bool zet(bool aan, QString* fout) override;

    // The user's entry, whether or not it exists.
    QString pad() const;
    // The text of an entry that starts `programma`.
    static QString tekst(const QString& programma);
    // Whether an entry with this text starts anything: not when it hides itself
    // (Hidden=true) or a GNOME session is told not to (X-GNOME-Autostart-enabled=false).
    static bool start(const QString& tekst);
    // An Exec line of a desktop entry for this command, quoted and escaped so
    // any path reaches the program unchanged.
    static QString execRegel(const QStringList& opdracht);

private:
    // The entry that decides: the user's, else the first system-wide one; empty if none.
    QString geldend() const;

    QString naam_;
    QString programma_;
};
