#include "platform/weergave.h"

Weergave kiesWeergave(const QString& qpa, const QString& display, const QString& wayland) {
    const bool vraagtWayland = qpa.startsWith(QLatin1StringView("wayland"));
    // Any other choice (offscreen, minimal, xcb) is the caller's own.
    if (!qpa.isEmpty() && !vraagtWayland) return {};
    if (!display.isEmpty()) return {QStringLiteral("xcb")};
    if (!wayland.isEmpty() || vraagtWayland) return {{}, Weergave::Fout::alleenWayland};
    return {{}, Weergave::Fout::geenScherm};
}

Weergave kiesWeergave() {
    return kiesWeergave(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                        qEnvironmentVariable("WAYLAND_DISPLAY"));
}
