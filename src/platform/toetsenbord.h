#pragma once

#include <QtGlobal>

// Lending the keyboard: a Brimvel window that the teacher types in takes it
// from the program in front and gives it back when it closes.
namespace Toetsenbord {

// The window that has the keyboard now (0 when unknown or none).
quint32 houder();
// Remembers the keyboard's holder, unless that is a window of Brimvel's own
// (then the one remembered before stays).
void onthoud();
// Gives the keyboard back to the window remembered last, if it is still on
// screen, and forgets it. `van`: the Brimvel window that is closing; the
// keyboard goes back only while it is still there or with nobody (a teacher
// who moved on to another window keeps typing there). Under a window manager
// the window is activated the way a task bar does (_NET_ACTIVE_WINDOW), a
// moment later, when `van` is no longer mapped, so that the window manager
// also puts it back in front of its panels.
void geefTerug(quint32 van = 0);
// Brings a shown window to the front with the keyboard, as a task bar does
// (_NET_ACTIVE_WINDOW) under a window manager, directly without one.
void activeer(quint32 venster);
// The window remembered now (0: none).
quint32 onthouden();

} // namespace Toetsenbord
