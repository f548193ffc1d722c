/*
 * Picks Qt's platform from three environment values: a non-Wayland QT_QPA_PLATFORM is kept, any
 * DISPLAY means xcb, and otherwise the error tells Wayland-only from no display.
 */
#include "platform/weergave.h"

#include <cstdlib>

namespace {

std::string_view omgeving(const char* naam) {
    const char* waarde = std::getenv(naam);
    // An unset variable reads the same as an empty one.
    return waarde ? waarde : "";
}

} // namespace

Weergave kiesWeergave(std::string_view qpa, std::string_view display, std::string_view wayland) {
    const bool vraagtWayland = qpa.starts_with("wayland");
    // Any other choice (offscreen, minimal, xcb) is the caller's own.
    if (!qpa.empty() && !vraagtWayland) return {};
    if (!display.empty()) return {"xcb"};
    if (!wayland.empty() || vraagtWayland) return {{}, Weergave::Fout::alleenWayland};
    return {{}, Weergave::Fout::geenScherm};
}

Weergave kiesWeergave() {
    return kiesWeergave(omgeving("QT_QPA_PLATFORM"), omgeving("DISPLAY"), omgeving("WAYLAND_DISPLAY"));
}
