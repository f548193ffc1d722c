#include "platform/venster.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstring>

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

void geefToetsenbordTerug(QWidget* ontvanger) {
    if (QWidget::keyboardGrabber() == ontvanger) ontvanger->releaseKeyboard();
}

} // namespace Venster
