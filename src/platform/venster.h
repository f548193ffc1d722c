#pragma once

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

} // namespace Venster
