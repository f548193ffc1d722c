// Launch to a window on screen, as the X server sees it: listens for windows being mapped, then
// starts the program (its output goes nowhere), and prints the milliseconds from the launch to the map of the
// first window named `naam` and the program's process id. The program runs on; the caller ends it.
//   kaartklok <naam> <program> [argument...]
// An observer that polls (xdotool in a loop) adds its own latency to both sides of a comparison
// and so flatters the ratio; the map notification is exact.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool heet(xcb_connection_t* c, xcb_window_t venster, std::string_view naam) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, venster, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!r) return false;
    const std::string_view gevonden(static_cast<const char*>(xcb_get_property_value(r)),
                                    size_t(xcb_get_property_value_length(r)));
    const bool ja = gevonden == naam;
    std::free(r);
    return ja;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kaartklok <name> <program> [argument...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "kaartklok: no X display\n");
        return 1;
    }
    // Override-redirect windows and managed ones alike are mapped as children of the root.
    const xcb_screen_t* scherm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t masker = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, scherm->root, XCB_CW_EVENT_MASK, &masker);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the mask is in place

    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's output is not ours: whoever reads ours waits for the two numbers only.
        const int niets = open("/dev/null", O_RDWR);
        dup2(niets, STDOUT_FILENO);
        dup2(niets, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        std::_Exit(127);
    }
    if (pid < 0) return 1;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const bool gemapt = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t venster = gemapt ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
        std::free(e);
        if (gemapt && heet(c, venster, argv[1])) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            std::printf("%.2f %d\n", ms, int(pid));
            return 0;
        }
    }
    return 1;
}
