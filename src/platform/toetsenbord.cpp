#include "platform/toetsenbord.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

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

quint32 onthouden() {
    return bewaard();
}

void geefTerug() {
    const quint32 venster = std::exchange(bewaard(), 0);
    xcb_connection_t* c = verbinding();
    if (!venster || !c) return;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, venster), nullptr);
    const bool zichtbaar = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    if (!zichtbaar) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, venster, XCB_CURRENT_TIME);
    xcb_flush(c);
}

} // namespace Toetsenbord
