// Which window system Brimvel runs on.
#include "platform/weergave.h"

#include <gtest/gtest.h>

TEST(DisplayChoice, X11WhereverThereIsOne) {
    using F = Weergave::Fout;
    struct Keuze {
        const char *qpa, *display, *wayland;
        const char* platform;
        F fout;
    };
    const Keuze gevallen[] = {
        {"", ":0", "", "xcb", F::geen},
        // A Wayland session with XWayland: X11 all the same.
        {"", ":0", "wayland-0", "xcb", F::geen},
        {"wayland", ":1", "wayland-0", "xcb", F::geen},
        {"wayland-egl", ":1", "wayland-0", "xcb", F::geen},
        {"", "", "wayland-0", "", F::alleenWayland},
        {"wayland", "", "wayland-0", "", F::alleenWayland},
        {"wayland", "", "", "", F::alleenWayland},
        {"", "", "", "", F::geenScherm},
        // A choice of the caller's own that is not Wayland stays.
        {"offscreen", "", "", "", F::geen},
        {"xcb", ":2", "", "", F::geen},
    };
    for (const Keuze& k : gevallen) {
        SCOPED_TRACE(std::string(k.qpa) + " | " + k.display + " | " + k.wayland);
        const Weergave w = kiesWeergave(k.qpa, k.display, k.wayland);
        EXPECT_EQ(w.platform, k.platform);
        EXPECT_EQ(w.fout, k.fout);
    }
}
