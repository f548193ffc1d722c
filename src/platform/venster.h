#pragma once

#include <QRect>
#include <QVector>

class QWidget;

// What Qt has no words for: windows that float above everything on every
// virtual desktop, let clicks through, and take the keyboard without taking
// the focus.
namespace Venster {

// Frameless and outside the window manager's care: the window manager never
// stacks it below a full-screen window, never hides it on another desktop,
// never lists it in a task bar, pager or window cycle, and never gives it the
// focus. Only the application stacks it (raise()). Call before the window is
// first shown. `neemtFocus` says whether it may ever take the focus.
void maakZwevend(QWidget* venster, bool neemtFocus);
// A window of the window manager's care that stays out of task bars and pagers
// (a dialog that belongs to Brimvel, not a window of its own). Call before the
// window is first shown.
void zetBuitenTaakbalk(QWidget* venster);
// Lets mouse events through to what lies beneath (empty input shape) without
// unmapping the window.
void zetDoorklikbaar(QWidget* venster, bool doorklikbaar);
// Whether the window may take the keyboard focus.
void zetFocus(QWidget* venster, bool neemtFocus);

// Sends every key to `ontvanger` (a shown window or a widget in one) until
// geefToetsenbordTerug. The focus stays where it is, so the keys go back to
// the window that had them. False when another program holds the keyboard.
bool neemToetsenbord(QWidget* ontvanger);
void geefToetsenbordTerug(QWidget* ontvanger);

// The window's bounding shape, in its own device pixels: only these pixels
// are shown and only they take the pointer. An empty list hides the whole
// window while it stays mapped.
void zetVorm(QWidget* venster, const QVector<QRect>& pixels);
// The whole window again.
void wisVorm(QWidget* venster);
// Tells the window that all of it can be seen (an expose event to itself),
// as the X server does not for a window whose shape is empty.
void meldBlootgesteld(QWidget* venster);

// The child of the root window that holds `venster`: its window manager's
// frame, or the window itself when it has none. What the X server stacks.
quint32 buitenste(QWidget* venster);
// Puts `venster` (one that no window manager stacks) just below the window
// `boven` is shown in: above everything `boven` is above, yet beneath it.
void legOnder(QWidget* venster, QWidget* boven);

// Every pointer event that does not fall on a window of this process goes to
// `venster` (the X pointer grab with owner events). False when another
// program holds the pointer.
bool grijpMuis(QWidget* venster);
void laatMuisLos();

} // namespace Venster
