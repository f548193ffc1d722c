#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>

// The longest wait between two turns of the event loop while the object lives, measured by a
// timer that asks to fire every millisecond, and how much of that wait the main thread spent
// working. The rest it spent waiting for a processor: on a shared machine that is no fault of
// the code under test.
class Hapering {
public:
    Hapering() {
        tik_.setTimerType(Qt::PreciseTimer);
        tik_.setInterval(1);
        QObject::connect(&tik_, &QTimer::timeout, [this] { tik(); });
        klok_.start();
        vorigeCpu_ = draadTijd();
        tik_.start();
    }

    // Counts the time since the last turn as well; call it when the measured work is done.
    void tik() {
        const qint64 nu = klok_.nsecsElapsed(), cpu = draadTijd();
        if (nu - vorige_ > langste_) {
            langste_ = nu - vorige_;
            langsteBezig_ = cpu - vorigeCpu_;
        }
        vorige_ = nu;
        vorigeCpu_ = cpu;
        ++tikken_;
    }
    double langsteMs() const { return langste_ / 1e6; }
    // The main thread's own work during the longest wait.
    double bezigMs() const { return langsteBezig_ / 1e6; }
    int tikken() const { return tikken_; }

private:
    static qint64 draadTijd() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    QTimer tik_;
    QElapsedTimer klok_;
    qint64 vorige_ = 0, vorigeCpu_ = 0;
    qint64 langste_ = 0, langsteBezig_ = 0;
    int tikken_ = 0;
};
