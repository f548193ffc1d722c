#pragma once

#include "platform/draad.h"

#include <optional>
#include <thread>

// Work the start would otherwise wait for, done on a worker thread, on another processor, while
// the main thread goes on with what comes before it. Waits for the worker when it goes.
class Vooraf {
public:
    ~Vooraf() { wacht(); }
    void wacht() {
        if (draad_.joinable()) draad_.join();
    }

protected:
    template <typename Werk> explicit Vooraf(Werk werk) : draad_(startElders(std::move(werk))) {}

private:
    std::thread draad_;
};

// Reads the system's font configuration. That takes about as long as connecting to the display;
// begun before the application object is built, it is done by the time the toolbar measures its
// first word. Wait for it before anything else asks for a font, so it is read once.
class LettertypenVooraf : public Vooraf {
public:
    LettertypenVooraf();
};

// Looks for a tray host (trayHostGezien()), which takes round trips to the session bus, connected
// to first, and to the X server. The toolbar asks before it first shows; meanwhile the main thread
// goes on building it. The first trayHostGezien() after it started waits for this answer rather
// than asking again. Needs the application object.
class TrayHostVooraf : public Vooraf {
public:
    TrayHostVooraf();
    ~TrayHostVooraf();
    TrayHostVooraf(const TrayHostVooraf&) = delete;
    TrayHostVooraf& operator=(const TrayHostVooraf&) = delete;
    // On the main thread: the answer of the one running, once it has it and only once; none where
    // none runs or it was taken.
    static std::optional<bool> antwoord();

private:
    static inline TrayHostVooraf* lopende_ = nullptr;
    static inline bool gezien_ = false; // written by the worker; read after it has ended
};
