#include "platform/venster.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>

#include <array>
#include <cstring>
#include <vector>

namespace {

// The atoms these windows are given, asked once and all at the same time: one round trip for the
// process instead of six for every window. Atoms live as long as the X server.
enum Atoom { sticky, zonderTaakbalk, zonderPager, boven, staat, bureau, aantalAtomen };

const std::array<xcb_atom_t, aantalAtomen>& atomen(xcb_connection_t* c) {
    static const std::array<xcb_atom_t, aantalAtomen> uit = [c] {
        const char* namen[aantalAtomen] = {"_NET_WM_STATE_STICKY",
                                           "_NET_WM_STATE_SKIP_TASKBAR",
                                           "_NET_WM_STATE_SKIP_PAGER",
                                           "_NET_WM_STATE_ABOVE",
                                           "_NET_WM_STATE",
                                           "_NET_WM_DESKTOP"};
        std::array<xcb_intern_atom_cookie_t, aantalAtomen> vragen{};
        for (int i = 0; i < aantalAtomen; ++i)
            vragen[i] = xcb_intern_atom(c, 0, uint16_t(strlen(namen[i])), namen[i]);
        std::array<xcb_atom_t, aantalAtomen> a{};
        for (int i = 0; i < aantalAtomen; ++i) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, vragen[i], nullptr);
            a[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(r);
        }
        return a;
    }();
    return uit;
}

xcb_connection_t* verbinding() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window manager leaves these windows alone; pagers, task bars and
// compositors that look still read what they are.
void zetPlakkend(QWidget* venster) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    const xcb_window_t id = static_cast<xcb_window_t>(venster->winId());
    const auto& a = atomen(c);
    const xcb_atom_t toestand[] = {a[sticky], a[zonderTaakbalk], a[zonderPager], a[boven]};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, a[staat], XCB_ATOM_ATOM, 32, 4, toestand);
    const uint32_t alleBureaus = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, a[bureau], XCB_ATOM_CARDINAL, 32, 1, &alleBureaus);
    xcb_flush(c);
}

} // namespace

namespace Venster {

void zetBuitenTaakbalk(QWidget* venster) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    const xcb_window_t id = static_cast<xcb_window_t>(venster->winId());
    const auto& a = atomen(c);
    // Appended: Qt adds its own states to these when it maps the window.
    const xcb_atom_t toestand[] = {a[zonderTaakbalk], a[zonderPager]};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, a[staat], XCB_ATOM_ATOM, 32, 2, toestand);
    xcb_flush(c);
}

void maakZwevend(QWidget* venster, bool neemtFocus) {
    // Override-redirect, as screen-capture and ink tools on X11 do: a managed
    // window, however "above", goes under a full-screen slideshow, and window
    // managers drop its desktop and task-bar states when it is hidden.
    Qt::WindowFlags vlaggen =
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint;
    if (!neemtFocus) vlaggen |= Qt::WindowDoesNotAcceptFocus;
    venster->setWindowFlags(vlaggen);
    venster->setAttribute(Qt::WA_ShowWithoutActivating);
    venster->winId(); // the native window must exist for the properties below
    zetPlakkend(venster);
}

void zetDoorklikbaar(QWidget* venster, bool doorklikbaar) {
    // Through the QWindow only the input shape changes; QWidget::setWindowFlag
    // would unmap and remap the window. Keep the widget's flags in step.
    venster->winId();
    venster->windowHandle()->setFlag(Qt::WindowTransparentForInput, doorklikbaar);
    venster->overrideWindowFlags(venster->windowHandle()->flags());
}

void zetFocus(QWidget* venster, bool neemtFocus) {
    venster->winId();
    venster->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !neemtFocus);
    venster->overrideWindowFlags(venster->windowHandle()->flags());
}

bool neemToetsenbord(QWidget* ontvanger) {
    QWindow* venster = ontvanger->window()->windowHandle();
    if (!venster || !venster->isVisible()) return false;
    // Qt hands every key to the widget that holds the grab; the X grab itself
    // is asked once more here because Qt does not say whether it was given.
    ontvanger->grabKeyboard();
    if (venster->setKeyboardGrabEnabled(true)) return true;
    ontvanger->releaseKeyboard();
    return false;
}

void zetVorm(QWidget* venster, const QVector<QRect>& pixels) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    const xcb_window_t id = static_cast<xcb_window_t>(venster->winId());
    std::vector<xcb_rectangle_t> rechthoeken;
    rechthoeken.reserve(size_t(pixels.size()));
    for (const QRect& r : pixels)
        rechthoeken.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // A shape of many rectangles goes in parts that each fit in one request:
    // the first sets, the others add.
    const size_t perDeel = std::max<size_t>(1, (xcb_get_maximum_request_length(c) * 4 - 64) / 8);
    size_t van = 0;
    do {
        const size_t n = std::min(perDeel, rechthoeken.size() - van);
        xcb_shape_rectangles(c, van == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING,
                             XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, uint32_t(n), rechthoeken.data() + van);
        van += n;
    } while (van < rechthoeken.size());
    xcb_flush(c);
}

void wisVorm(QWidget* venster) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, static_cast<xcb_window_t>(venster->winId()), 0,
                   0, XCB_NONE);
    xcb_flush(c);
}

void meldBlootgesteld(QWidget* venster) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    // xcb_send_event sends 32 bytes, more than the expose event's structure.
    union {
        xcb_expose_event_t e;
        char bytes[32];
    } u{};
    xcb_expose_event_t& e = u.e;
    e.response_type = XCB_EXPOSE;
    e.window = static_cast<xcb_window_t>(venster->winId());
    const QSize maat = venster->size() * venster->devicePixelRatio();
    e.width = uint16_t(maat.width());
    e.height = uint16_t(maat.height());
    xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_EXPOSURE, u.bytes);
    xcb_flush(c);
}

quint32 buitenste(QWidget* venster) {
    xcb_connection_t* c = verbinding();
    xcb_window_t w = static_cast<xcb_window_t>(venster->winId());
    if (!c) return w;
    // A frame is seldom more than two windows deep (some window managers nest one).
    for (int diepte = 0; diepte < 8; ++diepte) {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const xcb_window_t ouder = r ? r->parent : XCB_NONE;
        const xcb_window_t wortel = r ? r->root : XCB_NONE;
        free(r);
        if (ouder == XCB_NONE || ouder == wortel) break;
        w = ouder;
    }
    return w;
}

void legOnder(QWidget* venster, QWidget* boven) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    const uint32_t waarden[] = {buitenste(boven), XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, static_cast<xcb_window_t>(venster->winId()),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, waarden);
    xcb_flush(c);
}

bool grijpMuis(QWidget* venster) {
    xcb_connection_t* c = verbinding();
    if (!c) return false;
    // Owner events: over the toolbar, the panel or ink of our own the pointer
    // works as always; everywhere else its events come to `venster`.
    const uint16_t masker = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                            XCB_EVENT_MASK_LEAVE_WINDOW;
    xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 1, static_cast<xcb_window_t>(venster->winId()), masker, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool gelukt = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    free(r);
    return gelukt;
}

void laatMuisLos() {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void geefToetsenbordTerug(QWidget* ontvanger) {
    if (QWidget::keyboardGrabber() == ontvanger) ontvanger->releaseKeyboard();
}

} // namespace Venster
