#pragma once

#include <QObject>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

// Coroutines that wait for one event on the main thread: `co_await lijst.wacht()` suspends until
// `wekAlle()` (the wait gives true) or `breekAf()` (it gives false: stop at once). Waking goes
// through the event loop, so no coroutine runs inside the signal that woke it; when `eigenaar`
// is gone by then, the waiters are left suspended rather than run against a destroyed object.
// An owner that goes away while something waits calls `breekAf()` first: the waiters then end
// while it still exists, and their frames (and the files they hold) are released.
class Wachtlijst {
public:
    explicit Wachtlijst(QObject* eigenaar) : eigenaar_(eigenaar), staat_(std::make_shared<Staat>()) {}

    // Trivially destructible on purpose: g++ 12 may destroy a co_await operand twice.
    struct Wacht {
        Wachtlijst& lijst;
        bool gewekt = true;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { lijst.staat_->wachters.push_back({h, this}); }
        // False: the wait was broken off, and the waiter must stop without touching its owner.
        bool await_resume() const noexcept { return gewekt; }
    };
    Wacht wacht() { return Wacht{*this}; }

    // Wakes every waiter, in the order they came.
    void wekAlle() {
        auto& s = *staat_;
        if (s.wachters.empty()) return;
        const bool gepland = !s.gewekt.empty();
        s.gewekt.insert(s.gewekt.end(), s.wachters.begin(), s.wachters.end());
        s.wachters.clear();
        if (gepland) return;
        // Taken when the event comes, so that a break-off before then still reaches them.
        QTimer::singleShot(0, eigenaar_, [zwak = std::weak_ptr<Staat>(staat_)] {
            const auto s = zwak.lock();
            if (!s) return;
            for (const Wachter& w : std::exchange(s->gewekt, {}))
                w.handle.resume();
        });
    }

    // Resumes every waiter now, inside this call, with false: also those woken but not yet run.
    void breekAf() {
        auto& s = *staat_;
        std::vector<Wachter> alle = std::exchange(s.gewekt, {});
        alle.insert(alle.end(), s.wachters.begin(), s.wachters.end());
        s.wachters.clear();
        for (const Wachter& w : alle) {
            w.wacht->gewekt = false;
            w.handle.resume();
        }
    }

    bool leeg() const { return staat_->wachters.empty() && staat_->gewekt.empty(); }

private:
    struct Wachter {
        std::coroutine_handle<> handle;
        Wacht* wacht; // lives in the waiting frame until it resumes
    };
    struct Staat {
        std::vector<Wachter> wachters;
        std::vector<Wachter> gewekt; // woken, waiting for the event loop
    };
    QObject* eigenaar_;
    std::shared_ptr<Staat> staat_;
};
