/*
 * Tracks whether a compositing manager owns the _NET_WM_CM_S<n> selection on this X screen, over
 * an xcb connection separate from Qt's. The constructor asks for the owner once. Where XFixes is
 * present, it also subscribes to owner changes and lets a socket notifier call lees when the
 * connection has data. lees drains the events and asks for the owner again, emitting veranderd
 * only when the answer flips. Without X11 every member keeps its default, so actief() stays true.
 */
#include "platform/samensteller.h"

#include "platform/xatoom.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

Samensteller& Samensteller::shared() {
    // Created once, on the first call, with the application object as its parent.
    static Samensteller* een = new Samensteller(qGuiApp);
    return *een;
}

Samensteller::Samensteller(QObject* ouder) : QObject(ouder) {
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    // A connection of its own, so that the selection's events are asked for
    // without changing what Qt's connection receives.
    int scherm = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &scherm);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    verbinding_ = c;
    // The name carries the screen number that xcb_connect reports, so screen 0 gives
    // _NET_WM_CM_S0.
    const std::string naam = "_NET_WM_CM_S" + std::to_string(scherm);
    selectie_ = xAtoom(c, naam.c_str());

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks the list of roots to the default screen; `rem` stops the walk early on a short list.
    for (int i = 0; i < scherm && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_window_t wortel = it.data->root;

    // XFixes tells when the owner changes: a compositor that starts, ends or dies.
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (fixes && fixes->present) {
        // The version query has to come before any other XFixes request; its reply is freed
        // unread.
        free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
        // Kept so that lees can pick out XFixes events; while it stays 0, lees never sees a
        // change.
        eersteGebeurtenis_ = fixes->first_event;
        xcb_xfixes_select_selection_input(c, wortel, selectie_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        melder_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
        connect(melder_, &QSocketNotifier::activated, this, &Samensteller::lees);
    }
    actief_ = vraag();
}

Samensteller::~Samensteller() {
    if (verbinding_) xcb_disconnect(verbinding_);
}

bool Samensteller::vraag() {
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(verbinding_, xcb_get_selection_owner(verbinding_, selectie_), nullptr);
    const bool eigenaar = r && r->owner != XCB_NONE;
    free(r);
    return eigenaar;
}

void Samensteller::lees() {
    bool anders = false;
    // Drains every queued event at once, because one notification covers all the data already
    // read. The mask drops the top bit, which marks events sent by other clients.
    while (xcb_generic_event_t* e = xcb_poll_for_event(verbinding_)) {
        anders |= eersteGebeurtenis_ &&
                  (e->response_type & 0x7F) == eersteGebeurtenis_ + XCB_XFIXES_SELECTION_NOTIFY;
        free(e);
    }
    // On a broken connection the notifier is switched off so it does not keep firing, and the last
    // known state stays.
    if (xcb_connection_has_error(verbinding_)) {
        melder_->setEnabled(false);
        return;
    }
    if (!anders) return;
    // The owner as it is now: a quick stop and start counts as no change.
    const bool nu = vraag();
    // A compositor that stops and starts again before this runs sends two events, but vraag still
    // finds an owner, so nothing is emitted.
    if (nu == actief_) return;
    actief_ = nu;
    Q_EMIT veranderd(nu);
}
