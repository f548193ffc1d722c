/*
 * Watches the screens in two ways and turns bursts of reports into single calls. Qt's screen
 * signals, and each added screen's geometry and DPI signals, restart the zero-delay timer
 * `uitstel_`. On X11, a separate xcb connection listens for property changes on the root window; a
 * change to `_NET_WORKAREA` restarts `werkUitstel_`. Each timer fires once in the next event-loop
 * turn, however many restarts came before.
 */
#include "platform/schermwachter.h"

#include "platform/xatoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

SchermWachter::SchermWachter(std::function<void()> veranderd, std::function<void()> werkruimte,
                             QObject* ouder)
    : QObject(ouder) {
    werkUitstel_.setSingleShot(true);
    werkUitstel_.setInterval(0);
    // Without a `werkruimte` callback, a work-area change calls `veranderd` too. The conditional
    // copies `veranderd` here, so it is still valid when it is moved below.
    connect(&werkUitstel_, &QTimer::timeout, this, werkruimte ? std::move(werkruimte) : veranderd);
    uitstel_.setSingleShot(true);
    // Zero interval plus single shot: every signal of one change restarts the same pending
    // timeout, so the callback runs once after the burst.
    uitstel_.setInterval(0);
    connect(&uitstel_, &QTimer::timeout, this, std::move(veranderd));
    for (QScreen* s : QGuiApplication::screens())
        volg(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        volg(s);
        uitstel_.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, &uitstel_, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &uitstel_, qOverload<>(&QTimer::start));
    volgWerkruimte();
}

SchermWachter::~SchermWachter() {
    if (verbinding_) xcb_disconnect(verbinding_);
}

void SchermWachter::volgWerkruimte() {
    // Outside X11 there is no work-area watch, and `verbinding_` stays null.
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    // A connection of its own, so that the root window's property changes are
    // asked for without changing what Qt's connection receives.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and that object must still be freed
    // with xcb_disconnect.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    verbinding_ = c;
    werkruimte_ = xAtoom(c, "_NET_WORKAREA");
    const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t masker = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, wortel, XCB_CW_EVENT_MASK, &masker);
    xcb_flush(c);
    melder_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(melder_, &QSocketNotifier::activated, this, &SchermWachter::lees);
}

void SchermWachter::lees() {
    bool anders = false;
    // Drains every queued event, because one socket activation may bring several.
    while (xcb_generic_event_t* e = xcb_poll_for_event(verbinding_)) {
        // The 0x7F mask drops the bit that marks events sent by other clients.
        if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const xcb_atom_t a = reinterpret_cast<xcb_property_notify_event_t*>(e)->atom;
            anders |= a == werkruimte_;
        }
        free(e);
    }
    // On a broken connection the socket would keep reporting readable, so the notifier is switched
    // off.
    if (xcb_connection_has_error(verbinding_)) {
        melder_->setEnabled(false);
        return;
    }
    // Other root-window properties change often and are ignored.
    if (anders) werkUitstel_.start();
}

void SchermWachter::volg(QScreen* s) {
    connect(s, &QScreen::geometryChanged, &uitstel_, qOverload<>(&QTimer::start));
    connect(s, &QScreen::availableGeometryChanged, &uitstel_, qOverload<>(&QTimer::start));
    connect(s, &QScreen::physicalDotsPerInchChanged, &uitstel_, qOverload<>(&QTimer::start));
}
