#pragma once

#include <thread>

// Work the start would otherwise wait for, done on a worker thread while the main thread goes on
// with what comes before it. Waits for the worker when it goes.
class Vooraf {
public:
    ~Vooraf() { wacht(); }
    void wacht() {
        if (draad_.joinable()) draad_.join();
    }

protected:
    template <typename Werk> explicit Vooraf(Werk werk) : draad_(std::move(werk)) {}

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

// Connects to the desktop's session bus. Qt does that the first time a widget tells assistive
// technology about itself, which the toolbar does while it is built; connected meanwhile, the
// toolbar does not wait for it. Needs the application object.
class SessiebusVooraf : public Vooraf {
public:
    SessiebusVooraf();
};
