#pragma once

#include "support/hulp.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>

// Driving the real X server from outside, as a teacher would: xdotool presses
// keys and moves and clicks the real pointer. Every call keeps the test's own
// event loop turning while the outside program runs, since the X server may
// wait for Brimvel's windows to answer.
namespace X11 {

// Runs `programma` with these arguments and waits for it; true when it succeeded.
bool voerUit(const QString& programma, const QStringList& argumenten);
bool xdotool(const QStringList& argumenten);

inline QString getal(int n) {
    return QString::number(n);
}
// For example "ctrl+alt+p".
bool toets(const QString& combinatie);
bool klik(QPoint p);
// Presses at the first point, moves through the others and lets go at the last.
bool sleep(const QList<QPoint>& punten);
inline QPoint midden(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

// A round trip to the X server on the test's own connection, then the events it brought in:
// whatever the server did before (a key or click that xdotool sent) has reached this process's
// windows and been handled. Checks that something did NOT happen come after this, not after a
// wait of some length.
void rondgang();

// Waits until the window is shown, mapped and exposed on the X server.
bool zichtbaar(const QWidget* venster, int ms = 30'000);
// Ids of the visible windows whose name matches `naam` (a regular expression).
QStringList zoekZichtbaar(const QString& naam);

} // namespace X11
