#pragma once

#include <thread>

// Reads the system's font configuration on a worker thread. Reading it takes about as long as
// connecting to the display; begun before the application object is built, it is done by the time
// the toolbar measures its first word, instead of after.
class LettertypenVooraf {
public:
    LettertypenVooraf();
    ~LettertypenVooraf() { wacht(); }
    LettertypenVooraf(const LettertypenVooraf&) = delete;
    LettertypenVooraf& operator=(const LettertypenVooraf&) = delete;

    // Until the configuration is read: before anything else asks for a font, so it is read once.
    void wacht();

private:
    std::thread draad_;
};
