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

// Waits until the window is shown, mapped and exposed on the X server.
bool zichtbaar(const QWidget* venster, int ms = 5000);
// Ids of the visible windows whose name matches `naam` (a regular expression).
QStringList zoekZichtbaar(const QString& naam);

} // namespace X11
