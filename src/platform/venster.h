#pragma once

class QWidget;

// What Qt has no words for: keeping a floating window on every virtual
// desktop and out of the taskbar and pager, and letting clicks through it.
namespace Venster {

// Frameless, always on top, no taskbar entry, on every desktop. Call before the
// window is first shown.
void maakZwevend(QWidget* venster, bool neemtFocus);
// Lets mouse events through to what lies beneath (empty input shape) without
// unmapping the window.
void zetDoorklikbaar(QWidget* venster, bool doorklikbaar);
// Whether the window may take the keyboard focus.
void zetFocus(QWidget* venster, bool neemtFocus);

} // namespace Venster
