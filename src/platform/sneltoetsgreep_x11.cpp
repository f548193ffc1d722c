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

// By position: the key where a US keyboard has the letter. X keycodes of the
// letter block are the same under the evdev and the older xfree86 keycode sets.
constexpr xcb_keycode_t usPlaats[26] = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // a .. m
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // n .. z
};

// The key that gives `letter` in the first group of the layout in use, plain
// or with Shift; the US place when no key does.
xcb_keycode_t toetsVoorLetter(xcb_connection_t* c, xcb_key_symbols_t* tabel, char letter) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_keysym_t klein = xcb_keysym_t(letter);
    const xcb_keysym_t groot = xcb_keysym_t(letter - 'a' + 'A');
    // Plain first: a key that gives the letter without Shift wins over one
    // that has it on its second level.
    for (int kolom = 0; kolom < 2; ++kolom)
        for (int code = setup->min_keycode; code <= setup->max_keycode; ++code) {
            const xcb_keysym_t s = xcb_key_symbols_get_keysym(tabel, xcb_keycode_t(code), kolom);
            if (s == klein || s == groot) return xcb_keycode_t(code);
        }
    return usPlaats[letter - 'a'];
}

// The number of the first XKB event on this connection, 0 without XKB. Qt has
// XKB on and selects its keymap events on the connection we share.
quint8 xkbEersteGebeurtenis(xcb_connection_t* c) {
    static constexpr char naam[] = "XKEYBOARD";
    xcb_query_extension_reply_t* antwoord =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof naam - 1, naam), nullptr);
    if (!antwoord) return 0;
    const quint8 eerste = antwoord->present ? antwoord->first_event : 0;
    free(antwoord);
    return eerste;
}

} // namespace

SneltoetsGreepX11::SneltoetsGreepX11(std::function<void(quint32)> ingedrukt, QObject* ouder)
    : QObject(ouder), ingedrukt_(std::move(ingedrukt)) {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    xkbGebeurtenis_ = xkbEersteGebeurtenis(c);
    leesIndeling();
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

void SneltoetsGreepX11::leesIndeling() {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    SymboolTabel tabel(xcb_key_symbols_alloc(c));
    const quint16 numLock = numLockMasker(c, tabel.get());
    // Caps Lock and Num Lock change the state a press reports; the key must
    // work with either on, so each combination is grabbed.
    varianten_ = {0, XCB_MOD_MASK_LOCK};
    if (numLock) varianten_ += {numLock, quint16(numLock | XCB_MOD_MASK_LOCK)};
    letterToets_.clear();
    for (char l = 'a'; l <= 'z'; ++l)
        letterToets_.append(toetsVoorLetter(c, tabel.get(), l));
}

bool SneltoetsGreepX11::grijp(quint32 id, char letter) {
    if (!verbinding() || letter < 'a' || letter > 'z') return false;
    gevraagd_.append({id, letter});
    return houdVast(id, letter);
}

void SneltoetsGreepX11::volgIndeling(std::function<void(const QList<quint32>&)> geweigerd) {
    geweigerd_ = std::move(geweigerd);
}

bool SneltoetsGreepX11::houdVast(quint32 id, char letter) {
    xcb_connection_t* c = verbinding();
    if (!c || letterToets_.size() != 26) return false;
    const xcb_keycode_t toets = letterToets_[letter - 'a'];
    // Two letters on one key (a layout without one of them falls back to the US
    // place, which another letter may now have): the first keeps it.
    for (const Greep& g : std::as_const(grepen_))
        if (g.toets == toets) return false;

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

void SneltoetsGreepX11::grijpOpnieuw() {
    opnieuwGepland_ = false;
    // Let go with the old lock-key masks, grab with the new ones.
    for (const Greep& g : std::as_const(grepen_))
        laatLos(g.toets);
    grepen_.clear();
    leesIndeling();
    QList<quint32> geweigerd;
    for (const Gevraagd& v : std::as_const(gevraagd_))
        if (!houdVast(v.id, v.letter)) geweigerd.append(v.id);
    if (xcb_connection_t* c = verbinding()) xcb_flush(c);
    if (geweigerd_) geweigerd_(geweigerd);
}

bool SneltoetsGreepX11::nativeEventFilter(const QByteArray& soort, void* bericht, qintptr*) {
    if (soort != "xcb_generic_event_t") return false;
    auto* gebeurtenis = static_cast<xcb_generic_event_t*>(bericht);
    const quint8 type = gebeurtenis->response_type & 0x7F;

    // A new layout (setxkbmap, the desktop's layout switcher, a keyboard
    // plugged in) comes as XKB's new-keyboard or map event, or as the core
    // mapping event without XKB. One layout change brings several of them:
    // the keys are grabbed again once, when they have all come. Qt needs them
    // too, so they are never kept from it.
    const bool nieuweIndeling =
        (type == XCB_MAPPING_NOTIFY &&
         reinterpret_cast<xcb_mapping_notify_event_t*>(gebeurtenis)->request != XCB_MAPPING_POINTER) ||
        (xkbGebeurtenis_ && type == xkbGebeurtenis_ && (gebeurtenis->pad0 == 0 || gebeurtenis->pad0 == 1));
    if (nieuweIndeling) {
        if (!opnieuwGepland_ && !gevraagd_.isEmpty()) {
            opnieuwGepland_ = true;
            QTimer::singleShot(0, this, [this] { grijpOpnieuw(); });
        }
        return false;
    }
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
