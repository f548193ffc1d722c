#include "platform/sneltoetsgreep_x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>

namespace {

constexpr quint16 hoofdMods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1; // Control+Alt
constexpr quint16 alleMods = 0xFF; // the eight modifier bits; the rest are mouse buttons

xcb_connection_t* verbinding() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Brimvel's windows are on the first X screen; so are the grabs.
xcb_window_t wortel(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

struct Symbolen {
    void operator()(xcb_key_symbols_t* s) const { xcb_key_symbols_free(s); }
};
using SymboolTabel = std::unique_ptr<xcb_key_symbols_t, Symbolen>;

// The first key that carries the symbol, 0 when none does.
xcb_keycode_t toetsVoor(xcb_key_symbols_t* tabel, xcb_keysym_t symbool) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(tabel, symbool);
    if (!codes) return 0;
    const xcb_keycode_t eerste = codes[0] == XCB_NO_SYMBOL ? 0 : codes[0];
    free(codes);
    return eerste;
}

// Num Lock sits on one of the Mod keys; which one depends on the keymap.
quint16 numLockMasker(xcb_connection_t* c, xcb_key_symbols_t* tabel) {
    const xcb_keycode_t numLock = toetsVoor(tabel, XK_Num_Lock);
    if (!numLock) return 0;
    xcb_get_modifier_mapping_reply_t* antwoord =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!antwoord) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(antwoord);
    const int perMod = antwoord->keycodes_per_modifier;
    quint16 masker = 0;
    for (int mod = 0; mod < 8 && !masker; ++mod)
        for (int i = 0; i < perMod; ++i)
            if (codes[mod * perMod + i] == numLock) {
                masker = quint16(1u << mod);
                break;
            }
    free(antwoord);
    return masker;
}

} // namespace

SneltoetsGreepX11::SneltoetsGreepX11(std::function<void(quint32)> ingedrukt, QObject* ouder)
    : QObject(ouder), ingedrukt_(std::move(ingedrukt)) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    SymboolTabel tabel(xcb_key_symbols_alloc(c));
    const quint16 numLock = numLockMasker(c, tabel.get());
    // Caps Lock and Num Lock change the state a press reports; the key must
    // work with either on, so each combination is grabbed.
    varianten_ = {0, XCB_MOD_MASK_LOCK};
    if (numLock) varianten_ += {numLock, quint16(numLock | XCB_MOD_MASK_LOCK)};
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SneltoetsGreepX11::~SneltoetsGreepX11() {
    for (const Greep& g : std::as_const(grepen_))
        laatLos(g.toets);
    if (xcb_connection_t* c = verbinding()) xcb_flush(c);
}

bool SneltoetsGreepX11::beschikbaar() const {
    return verbinding() != nullptr;
}

bool SneltoetsGreepX11::grijp(quint32 id, char letter) {
    xcb_connection_t* c = verbinding();
    if (!c || letter < 'a' || letter > 'z') return false;
    // By position, not by what the layout prints on the key: the key where a
    // US keyboard has this letter. X keycodes of the letter block are the same
    // under the evdev and the older xfree86 keycode sets.
    static constexpr xcb_keycode_t plaats[26] = {
        38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // a .. m
        57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // n .. z
    };
    const xcb_keycode_t toets = plaats[letter - 'a'];

    // Asked all at once, answered together: a combination held by another
    // program comes back as BadAccess.
    QList<xcb_void_cookie_t> verzoeken;
    for (quint16 extra : std::as_const(varianten_))
        verzoeken += xcb_grab_key_checked(c, 1, wortel(c), hoofdMods | extra, toets, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC);
    bool gelukt = true;
    for (const xcb_void_cookie_t& v : std::as_const(verzoeken)) {
        if (xcb_generic_error_t* fout = xcb_request_check(c, v)) {
            gelukt = false;
            free(fout);
        }
    }
    if (!gelukt) {
        // Half a key would work only with some lock keys on; hold none of it.
        laatLos(toets);
        xcb_flush(c);
        return false;
    }
    grepen_.append({id, toets});
    return true;
}

void SneltoetsGreepX11::laatLos(quint8 toets) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    // Releasing a combination this client does not hold is harmless.
    for (quint16 extra : std::as_const(varianten_))
        xcb_ungrab_key(c, toets, wortel(c), hoofdMods | extra);
}

bool SneltoetsGreepX11::nativeEventFilter(const QByteArray& soort, void* bericht, qintptr*) {
    if (soort != "xcb_generic_event_t") return false;
    auto* gebeurtenis = static_cast<xcb_generic_event_t*>(bericht);
    const quint8 type = gebeurtenis->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;

    // From the grab on the root window, or, while a window of ours holds the
    // whole keyboard (a clip tool waiting for Escape), from that window.
    auto* toets = reinterpret_cast<xcb_key_press_event_t*>(gebeurtenis);
    quint16 mods = toets->state & alleMods;
    for (quint16 extra : std::as_const(varianten_))
        mods &= ~extra;
    if (mods != hoofdMods) return false;

    for (const Greep& g : std::as_const(grepen_)) {
        if (g.toets != toets->detail) continue;
        if (type == XCB_KEY_PRESS) {
            // Never inside the X event handler: the action runs in its own turn.
            const quint32 id = g.id;
            QTimer::singleShot(0, this, [this, id] { ingedrukt_(id); });
        }
        return true;
    }
    return false;
}
