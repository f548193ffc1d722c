#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// Asks the web process now and then whether its event loop still turns. A web process that
// crashes closes its socket, but one that hangs keeps it open and says nothing; a question left
// unanswered for `stilTijd` tells it from one that is only busy for a moment (the web engine holds
// up its event loop briefly while it starts or a page loads). Anything the web process sends
// after a question answers it. It asks only while the answer matters (a request waits, a web
// window is open or asked for): a hung web process that nobody waits for harms no one, and an
// idle Brimvel must not wake up to ask.
class Hartslag : public QObject {
public:
    struct Doe {
        std::function<void()> vraag; // sends one question at once
        std::function<void()> stil;  // no answer came in time
    };

    // Asks again a quarter of `stilTijd` after each answer, five seconds at most, so a hang is
    // noticed at most 1.25 × `stilTijd` after the last sign of life.
    Hartslag(std::chrono::milliseconds stilTijd, Doe doe, QObject* ouder = nullptr);

    // A web process connected: ask it from now on, while needed.
    void begin();
    // Whether anything waits on the web process now; asks only while it does.
    void zetNodig(bool nodig);
    // Whether a question is due or waits for its answer.
    bool actief() const { return volgende_.isActive() || grens_.isActive(); }
    // It is gone: ask nothing more.
    void stop();
    // The web process sent something.
    void gehoord();

private:
    void vraag();
    void verlopen();

    std::chrono::milliseconds stilTijd_;
    std::chrono::milliseconds tussen_;
    Doe doe_;
    QTimer volgende_;   // until the next question
    QTimer grens_;      // until an open question counts as unanswered
    bool open_ = false; // a question waits for its answer
    bool verbonden_ = false;
    bool nodig_ = false;
};
