#pragma once

#include <functional>

class QWidget;

// Work that must not hold up the start: it waits until the first window is on screen and the
// event loop has nothing else to do.
namespace Straks {

// Runs `doe` once, when the events waiting after the first paint of `venster` are handled. A
// window that is not shown (a hidden start) is not waited for, and a window that is never drawn
// holds `doe` up for `uiterlijk` milliseconds at most.
void naEersteBeeld(QWidget* venster, std::function<void()> doe, int uiterlijk = 5'000);

} // namespace Straks
