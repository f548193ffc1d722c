/*
 * Answers whether a tray host is present and tells when that may have changed. The answer comes
 * from the session bus first, then from the X selection `_NET_SYSTEM_TRAY_S<screen>`.
 * `TrayWachter` follows both sides: bus signals go to `meld`, and XFixes selection-owner events
 * reach it through the native event filter. `meld` delays the callback to later event-loop turns.
 */
#include "platform/systeemvak.h"

#include "platform/vooraf.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

// Serves as both the bus name and the interface name of the watcher.
const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// Plain messages, not the bus's interface object, so any thread may ask.
bool statusNotifierHost() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage heeft = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    heeft << watcher;
    // Blocks for at most one second; a missing or failed reply counts as no host.
    const QDBusMessage eigenaar = bus.call(heeft, QDBus::Block, 1'000);
    // NameHasOwner answers with one boolean; any error reply or empty answer means the watcher is
    // not running.
    if (eigenaar.type() != QDBusMessage::ReplyMessage || eigenaar.arguments().isEmpty() ||
        !eigenaar.arguments().constFirst().toBool())
        return false;
    QDBusMessage vraag = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
    // Properties.Get takes the interface and the property name; the value comes back wrapped in a
    // QDBusVariant, which is unwrapped below.
    vraag << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage antwoord = bus.call(vraag, QDBus::Block, 1'000);
    if (antwoord.type() != QDBusMessage::ReplyMessage || antwoord.arguments().isEmpty()) return false;
    return antwoord.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// The tray manager selection of the screen the display names (":0.1" is screen 1), as Qt looks
// for it; none when `bestaand` and the server never named it (then nobody owns it).
xcb_atom_t atoomVanTray(xcb_connection_t* c, bool bestaand) {
    int scherm = 0;
    char* gastheer = nullptr;
    int weergave = 0;
    // With a null name, xcb_parse_display reads DISPLAY. For example, ":0.1" gives screen 1 and so
    // the atom "_NET_SYSTEM_TRAY_S1". If parsing fails, screen 0 is used.
    if (xcb_parse_display(nullptr, &gastheer, &weergave, &scherm) == 0) scherm = 0;
    // xcb_parse_display allocates the host name with malloc; only the screen number is needed.
    std::free(gastheer);
    const QByteArray naam = "_NET_SYSTEM_TRAY_S" + QByteArray::number(scherm);
    xcb_intern_atom_reply_t* atoom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, bestaand, quint16(naam.size()), naam.constData()), nullptr);
    // A null reply means the request failed.
    if (!atoom) return XCB_ATOM_NONE;
    const xcb_atom_t a = atoom->atom;
    std::free(atoom);
    return a;
}

bool xTrayManager() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    // Only asks for an atom that already exists: a name never interned cannot have a selection
    // owner, and none is created just to check.
    const xcb_atom_t a = atoomVanTray(c, true);
    if (a == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* eigenaar =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    if (!eigenaar) return false;
    // The selection has an owner only while a tray manager holds it.
    const bool er = eigenaar->owner != XCB_WINDOW_NONE;
    std::free(eigenaar);
    return er;
}

} // namespace

bool trayHostGezien() {
    // Uses the answer TrayHostVooraf already has, if any; otherwise asks now.
    if (const std::optional<bool> vooraf = TrayHostVooraf::antwoord()) return *vooraf;
    return vraagTrayHost();
}

bool vraagTrayHost() {
    // The X selection is only checked when no StatusNotifier host is found.
    return statusNotifierHost() || xTrayManager();
}

TrayWachter::TrayWachter(std::function<void()> veranderd, QObject* ouder)
    : QObject(ouder), veranderd_(std::move(veranderd)) {
    // The StatusNotifier side: the watcher coming and going, and hosts registering with it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Owner changes cover the watcher starting, quitting or being replaced.
        auto* dienst = new QDBusServiceWatcher(watcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(dienst, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayWachter::meld);
        // The host registration signals are tied to the slot by name, which is why `meld` is a Qt
        // slot.
        for (const char* signaal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            bus.connect(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher,
                        QString::fromLatin1(signaal), this, SLOT(meld()));
    }

    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) return;
    // XFixes must be told the client's version before its requests are used; if that fails, the X
    // side is not watched.
    if (xcb_xfixes_query_version_reply_t* versie =
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr))
        std::free(versie);
    else
        return;
    // Here the atom is created if needed, so that a tray manager that starts later is still
    // noticed.
    const xcb_atom_t a = atoomVanTray(c, false);
    const xcb_screen_t* scherm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (a == XCB_ATOM_NONE || !scherm) return;
    selectie_ = a;
    // Told to the root window's owner: any window of ours will do as the one the events name.
    xcb_xfixes_select_selection_input(c, scherm->root, a,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    // Selection-notify is the first XFixes event, so this number is `first_event` plus that
    // offset. A value of 0 or more also marks the X watch as active.
    xfixesEvent_ = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    qApp->installNativeEventFilter(this);
}

TrayWachter::~TrayWachter() {
    // qApp may already be gone at shutdown.
    if (qApp) qApp->removeNativeEventFilter(this);
}

bool TrayWachter::nativeEventFilter(const QByteArray& soort, void* bericht, qintptr*) {
    if (xfixesEvent_ < 0 || soort != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(bericht);
    if ((e->response_type & 0x7f) != xfixesEvent_) return false;
    // Notifications about other selections, such as the clipboard, are left alone.
    if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(e)->selection == selectie_) meld();
    return false; // Qt's clipboard looks at these events too
}

void TrayWachter::meld() {
    // After the event: Qt's own view of the tray follows from events handled after this one.
    QTimer::singleShot(0, this, [this] { veranderd_(); });
    // The second call, half a second later, catches a host that Qt only notices after the first
    // call.
    QTimer::singleShot(500, this, [this] { veranderd_(); });
}
