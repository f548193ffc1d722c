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
// screen, and forgets it.
void geefTerug();
// The window remembered now (0: none).
quint32 onthouden();

} // namespace Toetsenbord
