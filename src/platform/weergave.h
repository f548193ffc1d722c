#pragma once

#include <QString>

// Which of Qt's window systems Brimvel runs on. Its overlays let clicks
// through, stay above full-screen windows and grab system-wide keys only
// through X11, so it runs on X11 wherever there is one, also inside a Wayland
// session (XWayland), whatever QT_QPA_PLATFORM says there.
struct Weergave {
    enum class Fout { geen, alleenWayland, geenScherm };
    QString platform; // for QT_QPA_PLATFORM; empty: leave it as it is
    Fout fout = Fout::geen;
};

// `qpa`, `display`, `wayland`: the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
Weergave kiesWeergave(const QString& qpa, const QString& display, const QString& wayland);
// The same from the environment of this process.
Weergave kiesWeergave();
