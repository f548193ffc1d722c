#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>

// Driving the real X server from outside, as a person would.
namespace X11 {

// Runs xdotool with these arguments and waits for it; true when it succeeded.
bool xdotool(const QStringList& argumenten);
// Waits until the window is mapped and exposed on the X server.
bool zichtbaar(QWidget* venster, int ms = 5000);
// Ids of the visible windows whose name matches `naam` (a regular expression).
QStringList zoekZichtbaar(const QString& naam);

} // namespace X11
