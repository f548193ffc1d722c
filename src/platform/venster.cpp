#include "platform/venster.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {

xcb_atom_t atoom(xcb_connection_t* c, const char* naam) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(naam), naam), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    free(r);
    return a;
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
    const xcb_atom_t staat[] = {atoom(c, "_NET_WM_STATE_STICKY"), atoom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                atoom(c, "_NET_WM_STATE_SKIP_PAGER"), atoom(c, "_NET_WM_STATE_ABOVE")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 4, staat);
    const uint32_t alleBureaus = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &alleBureaus);
    xcb_flush(c);
}

} // namespace

namespace Venster {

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
