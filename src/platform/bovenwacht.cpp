/*
 * Watches the X server's top-level windows and raises this process's windows again when something
 * of another program covers them. A second xcb connection of its own asks for the root window's
 * structure events. lees drains those events and, when one concerns a managed window, starts a
 * short single-shot timer so that a burst of events is handled once. kijk then asks bedekt, which
 * reads the root's stacking order to see whether ours are out of order or lie below another
 * viewable, managed window. If they are, kijk calls herstapel_, at most maxPerSeconde times per
 * wall-clock second. Without an X11 application, or when the connection fails, verbinding_ stays
 * null and nothing is watched.
 */
#include "platform/bovenwacht.h"

#include "platform/venster.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QSocketNotifier>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <memory>

namespace {

// xcb allocates replies and events with malloc, so Antwoord releases each one with free when it
// leaves scope.
struct Vrij {
    void operator()(void* p) const { free(p); }
};
template <typename T> using Antwoord = std::unique_ptr<T, Vrij>;

// The 21st restack asked for within one second is put off until the next second rather than done.
constexpr int maxPerSeconde = 20;

} // namespace

Bovenwacht::Bovenwacht(std::function<QList<QWidget*>()> vensters, std::function<void()> herstapel,
                       QObject* ouder)
    : QObject(ouder), vensters_(std::move(vensters)), herstapel_(std::move(herstapel)) {
    // On any other platform the object stays idle: werkt() and bedekt() both return false.
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    // A connection of its own: the root window's events are asked for here
    // without changing what Qt's connection receives.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so that object is still
    // disconnected before giving up.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    verbinding_ = c;
    // Only the first screen's root is watched.
    wortel_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t masker = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure notification on the root reports map, configure and circulate events of its
    // children, which are the top-level windows or their frames.
    xcb_change_window_attributes(c, wortel_, XCB_CW_EVENT_MASK, &masker);
    xcb_flush(c);

    uitstel_.setSingleShot(true);
    connect(&uitstel_, &QTimer::timeout, this, &Bovenwacht::kijk);
    melder_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(melder_, &QSocketNotifier::activated, this, &Bovenwacht::lees);
}

Bovenwacht::~Bovenwacht() {
    if (verbinding_) xcb_disconnect(verbinding_);
}

void Bovenwacht::lees() {
    bool anders = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(verbinding_)) {
        // The high bit marks events sent through SendEvent; masking it lets those count like real
        // ones.
        switch (e->response_type & 0x7F) {
        case XCB_MAP_NOTIFY:
            // Override-redirect windows such as menus and tool tips may lie above ours, so their
            // events do not set off a check.
            anders |= !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
            break;
        case XCB_CONFIGURE_NOTIFY:
            anders |= !reinterpret_cast<xcb_configure_notify_event_t*>(e)->override_redirect;
            break;
        case XCB_CIRCULATE_NOTIFY:
            anders = true;
            break;
        default:
            break;
        }
        free(e);
    }
    // A broken connection stops lees from being notified again.
    if (xcb_connection_has_error(verbinding_)) {
        melder_->setEnabled(false);
        return;
    }
    // Several events of one change are looked at once.
    if (anders && !uitstel_.isActive()) uitstel_.start(10);
}

bool Bovenwacht::bedekt() {
    if (!verbinding_) return false;
    QList<xcb_window_t> ons;
    for (QWidget* w : vensters_())
        if (w && w->isVisible()) ons.append(xcb_window_t(Venster::buitenste(w))); // a frame, if managed
    if (ons.isEmpty()) return false;

    Antwoord<xcb_query_tree_reply_t> boom(
        xcb_query_tree_reply(verbinding_, xcb_query_tree(verbinding_, wortel_), nullptr));
    if (!boom) return false;
    const xcb_window_t* kinderen = xcb_query_tree_children(boom.get()); // lowest first
    const int aantal = xcb_query_tree_children_length(boom.get());

    QHash<xcb_window_t, int> plaats;
    for (int i = 0; i < aantal; ++i)
        plaats.insert(kinderen[i], i);
    // Ours must sit at rising positions in the stacking order; for example, positions 3 then 5
    // pass, but 5 then 3 return true.
    int vorige = -1;
    for (xcb_window_t w : ons) {
        const int p = plaats.value(w, -1);
        if (p < 0) return false; // not on the server yet; its map will bring us back
        if (p < vorige) return true;
        vorige = p;
    }

    // Anything of another program above our lowest window that is a mapped,
    // managed window covers us.
    QList<xcb_get_window_attributes_cookie_t> vragen;
    // Only windows above the first of ours are looked at; ours in between are skipped.
    for (int i = plaats.value(ons.first()) + 1; i < aantal; ++i)
        if (!ons.contains(kinderen[i])) vragen.append(xcb_get_window_attributes(verbinding_, kinderen[i]));
    bool bedekt = false;
    // All requests go out before any reply is awaited, so they share one round trip. Every reply
    // is still read and freed.
    for (const auto& v : vragen) {
        Antwoord<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(verbinding_, v, nullptr));
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect) bedekt = true;
    }
    return bedekt;
}

void Bovenwacht::kijk() {
    if (!bedekt()) return;
    const qint64 nu = QDateTime::currentSecsSinceEpoch();
    // A new wall-clock second resets the count.
    if (nu != seconde_) {
        seconde_ = nu;
        keren_ = 0;
    }
    // For example, the 21st call in one second starts the timer for a second, so the check runs
    // again then.
    if (++keren_ > maxPerSeconde) {
        uitstel_.start(1000); // once more when the next second begins
        return;
    }
    herstapel_();
}
