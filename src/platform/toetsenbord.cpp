#include "platform/toetsenbord.h"

#include "platform/xatoom.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

namespace {

xcb_connection_t* verbinding() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

quint32& bewaard() {
    static quint32 venster = 0;
    return venster;
}

bool eigen(quint32 venster) {
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && quint32(w->winId()) == venster) return true;
    return false;
}

xcb_window_t wortel(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Whether an EWMH window manager runs (it names its check window on the root).
bool heeftWindowManager(xcb_connection_t* c) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, wortel(c), xAtoom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool ja = r && r->format == 32 && xcb_get_property_value_length(r) >= 4;
    free(r);
    return ja;
}

bool zichtbaar(xcb_connection_t* c, quint32 venster) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, venster), nullptr);
    const bool ja = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return ja;
}

void zetActief(quint32 venster) {
    xcb_connection_t* c = verbinding();
    if (!c || !zichtbaar(c, venster)) return;
    if (!heeftWindowManager(c)) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, venster, XCB_CURRENT_TIME);
        xcb_flush(c);
        return;
    }
    // Source 2: on the teacher's behalf, as a task bar or pager asks, which
    // window managers follow without their focus-stealing prevention.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = venster;
    e.type = xAtoom(c, "_NET_ACTIVE_WINDOW");
    e.data.data32[0] = 2;
    e.data.data32[1] = XCB_CURRENT_TIME;
    e.data.data32[2] = XCB_NONE;
    const uint32_t masker = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_send_event(c, 0, wortel(c), masker, reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

} // namespace

namespace Toetsenbord {

quint32 houder() {
    xcb_connection_t* c = verbinding();
    if (!c) return 0;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r) return 0;
    const quint32 venster = r->focus;
    free(r);
    // None and PointerRoot are no window to give anything back to.
    return venster > 1 ? venster : 0;
}

void onthoud() {
    const quint32 nu = houder();
    if (nu && !eigen(nu)) bewaard() = nu;
}

void activeer(quint32 venster) {
    zetActief(venster);
}

quint32 onthouden() {
    return bewaard();
}

void geefTerug(quint32 van) {
    const quint32 venster = std::exchange(bewaard(), 0);
    if (!venster || !verbinding()) return;
    const quint32 nu = houder();
    if (nu && nu != van && (van || !eigen(nu))) return; // the teacher moved on
    // Once the closing window's unmap has gone out: it was queued before this.
    QTimer::singleShot(0, qGuiApp, [venster] { zetActief(venster); });
}

} // namespace Toetsenbord
