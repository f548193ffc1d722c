#pragma once

#include <string>
#include <string_view>

// Which of Qt's window systems Brimvel runs on. Its overlays let clicks
// through, stay above full-screen windows and grab system-wide keys only
// through X11, so it runs on X11 wherever there is one, also inside a Wayland
// session (XWayland), whatever QT_QPA_PLATFORM says there. Needs no Qt: the
// program decides it before it loads any.
struct Weergave {
    enum class Fout { geen, alleenWayland, geenScherm };
    std::string platform; // for QT_QPA_PLATFORM; empty: leave it as it is
    Fout fout = Fout::geen;
};

// `qpa`, `display`, `wayland`: the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
Weergave kiesWeergave(std::string_view qpa, std::string_view display, std::string_view wayland);
// The same from the environment of this process.
Weergave kiesWeergave();
