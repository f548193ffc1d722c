#pragma once

#include "basis/acties.h"
#include "controls/sneltoetsen.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What Brimvel was asked on its command line. Besides starting (hidden with
// --stil), a launch can do what a hot key does, for desktops where the
// teacher binds keys of their own: a running Brimvel is then told, and where
// none runs, Brimvel starts and does it.
struct Opdracht {
    enum class Soort { start, hulp, versie, fout };
    Soort soort = Soort::start;
    bool stil = false;
    QList<Doel> acties; // in the order given
    QString fout;       // for Soort::fout: what was wrong
};

// `argumenten` as the process got them, the program first.
Opdracht leesOpdracht(const QStringList& argumenten);
// The usage text of --help. Needs a QCoreApplication (for the program's name).
QString gebruikTekst();

// What a later launch sends the running one: one line per action, or
// "heropen" for a plain launch, which brings everything back; nothing after
// --stil alone, which must not show a running Brimvel.
QList<QByteArray> regelsVoor(const Opdracht& opdracht);
// The action a received line asks for; none for "heropen" and for lines it does not know.
std::optional<Doel> doelVan(const QByteArray& regel);
bool isHeropen(const QByteArray& regel);

// The notice for hot keys another program holds: each combination as the teacher reads it, and
// the command that does the same, to put on a key of the desktop's own.
QString bezetTekst(const QList<Actie>& bezet);
