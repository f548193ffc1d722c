// The hot keys, pressed on the real X server while another program is in front.
#include "controls/melding.h"
#include "support/app.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

using namespace X11;

namespace {

// The X server's keyboard layout for the life of the object, US again after it.
struct Indeling {
    explicit Indeling(const QString& naam) { ok = X11::voerUit("setxkbmap", {naam}); }
    ~Indeling() { X11::voerUit("setxkbmap", {"us"}); }
    bool ok = false;
};

} // namespace

TEST_F(AppX11, HotkeysChooseDrawUndoAndHide) {
    start();

    toets("ctrl+alt+p");
    ASSERT_TRUE(wachtOp(Stuk::pen));
    tekenTerugEnOpnieuw();

    // Hidden, the hot keys still listen: the same key brings everything back, ink included.
    toets("ctrl+alt+b");
    EXPECT_TRUE(Hulp::wachtTot([&] { return app->verborgen() && alles(false); }));
    EXPECT_EQ(app->gekozen(), Stuk::wijs);
    toets("ctrl+alt+b");
    EXPECT_TRUE(Hulp::wachtTot([&] { return !app->verborgen() && alles(true); }));
    EXPECT_EQ(strepen(), 1);
}

TEST_F(AppX11, HotkeysAlsoWorkWithCapsLockAndNumLockOn) {
    start();
    for (const char* slot : {"Caps_Lock", "Num_Lock"}) {
        SCOPED_TRACE(slot);
        toets(slot);
        toets("ctrl+alt+m");
        EXPECT_TRUE(wachtOp(Stuk::markeer));
        toets("ctrl+alt+w");
        EXPECT_TRUE(wachtOp(Stuk::wijs));
        toets(slot); // off again
    }
}

namespace {

// Another program on the same display that holds Control+Alt+K.
struct AndereClient {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~AndereClient() { xcb_disconnect(c); }

    bool houdVast(xcb_keysym_t symbool) {
        if (xcb_connection_has_error(c)) return false;
        const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_key_symbols_t* tabel = xcb_key_symbols_alloc(c);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(tabel, symbool);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        free(codes);
        xcb_key_symbols_free(tabel);
        if (!code) return false;
        xcb_generic_error_t* fout =
            xcb_request_check(c, xcb_grab_key_checked(c, 1, wortel, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                                      code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        free(fout);
        return !fout;
    }
};

} // namespace

TEST_F(AppX11, ATakenHotkeyIsLoggedAndTheOtherEightWork) {
    AndereClient ander;
    ASSERT_TRUE(ander.houdVast(XK_k));
    start();

    const QString regels = log();
    EXPECT_TRUE(regels.contains("Sneltoets 6 is al in gebruik (Ctrl+Alt+K)")) << regels.toStdString();
    EXPECT_EQ(regels.count("Sneltoets "), 1) << regels.toStdString();
    // The teacher is told which combination, and what to put on a key of the desktop's own.
    ASSERT_TRUE(app->melding());
    EXPECT_TRUE(app->melding()->tekst().contains("Ctrl+Alt+K:  brimvel --clip"))
        << app->melding()->tekst().toStdString();
    EXPECT_FALSE(app->melding()->tekst().contains("Ctrl+Alt+L"));

    // K belongs to the other program: Brimvel does not see it.
    toets("ctrl+alt+k");
    rondgang();
    EXPECT_EQ(app->gekozen(), Stuk::wijs);

    struct Stap {
        const char* toets;
        Stuk stuk;
    };
    for (const Stap& s :
         {Stap{"ctrl+alt+m", Stuk::markeer}, Stap{"ctrl+alt+e", Stuk::gum}, Stap{"ctrl+alt+l", Stuk::lasso},
          Stap{"ctrl+alt+w", Stuk::wijs}, Stap{"ctrl+alt+p", Stuk::pen}}) {
        SCOPED_TRACE(s.toets);
        toets(s.toets);
        EXPECT_TRUE(wachtOp(s.stuk));
    }
    tekenTerugEnOpnieuw();
    toets("ctrl+alt+b");
    EXPECT_TRUE(Hulp::wachtTot([&] { return alles(false); }));
    toets("ctrl+alt+b");
    EXPECT_TRUE(Hulp::wachtTot([&] { return alles(true); }));
}

// The letter on the label is the letter that works: on a German keyboard Z and Y
// swap places, on a Belgian one A/Q, Z/W and M move.
TEST_F(AppX11, HotkeysFollowTheLettersOfTheLayout) {
    {
        Indeling de("de");
        ASSERT_TRUE(de.ok);
        start();
        toets("ctrl+alt+p");
        ASSERT_TRUE(wachtOp(Stuk::pen));
        tekenTerugEnOpnieuw();
        app.reset();
    }
    {
        Indeling be("be");
        ASSERT_TRUE(be.ok);
        start();
        toets("ctrl+alt+m");
        EXPECT_TRUE(wachtOp(Stuk::markeer));
        toets("ctrl+alt+w");
        EXPECT_TRUE(wachtOp(Stuk::wijs));
        toets("ctrl+alt+p");
        ASSERT_TRUE(wachtOp(Stuk::pen));
        tekenTerugEnOpnieuw();
    }
}

TEST_F(AppX11, HotkeysFollowALayoutChangeWhileRunning) {
    start();
    toets("ctrl+alt+p");
    ASSERT_TRUE(wachtOp(Stuk::pen));
    Hulp::draai(100);
    teken();
    ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));

    Indeling de("de");
    ASSERT_TRUE(de.ok);
    // The new layout reaches Brimvel as X events; until the keys are grabbed
    // again, Z lands on the old Y place, and a redo with nothing undone does
    // nothing. So press until the undo comes.
    EXPECT_TRUE(Hulp::wachtTot(
        [&] {
            toets("ctrl+alt+z");
            return Hulp::wachtTot([&] { return strepen() == 0; }, 500);
        },
        10000));
    toets("ctrl+alt+y");
    EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));
}
