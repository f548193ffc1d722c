#pragma once

// The system tray, where the status icon and its menu live.
class Systeemvak {
public:
    virtual ~Systeemvak() = default;
    // Whether this session shows tray icons at all.
    virtual bool beschikbaar() const = 0;
    // The same question asked quickly, for the toolbar before it first shows; beschikbaar() has
    // the last word once the status icon exists.
    virtual bool opEersteGezicht() const { return beschikbaar(); }
};

// Whether a tray host Qt's status icon would use is there: a StatusNotifier host on the session
// bus, else an X tray manager for this display's screen. Asked directly, without the menu
// connection and service watcher Qt's own check sets up first (a millisecond of the start); or
// the answer of a TrayHostVooraf (vooraf.h) that asked meanwhile, once.
bool trayHostGezien();
// Asks it, on any thread.
bool vraagTrayHost();
