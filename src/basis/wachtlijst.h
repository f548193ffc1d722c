#pragma once

#include <QObject>
#include <QTimer>
#include <coroutine>
#include <utility>
#include <vector>

// Coroutines that wait for one event on the main thread: `co_await lijst.wacht()` suspends until
// `wekAlle()`. Waking goes through the event loop, so no coroutine runs inside the signal that
// woke it; when `eigenaar` is gone by then, the waiters are left suspended rather than run
// against a destroyed object.
class Wachtlijst {
public:
    explicit Wachtlijst(QObject* eigenaar) : eigenaar_(eigenaar) {}

    // Trivially destructible on purpose: g++ 12 may destroy a co_await operand twice.
    struct Wacht {
        Wachtlijst& lijst;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { lijst.wachters_.push_back(h); }
        void await_resume() const noexcept {}
    };
    Wacht wacht() { return Wacht{*this}; }

    // Wakes every waiter, in the order they came.
    void wekAlle() {
        auto wachters = std::exchange(wachters_, {});
        if (wachters.empty()) return;
        QTimer::singleShot(0, eigenaar_, [wachters = std::move(wachters)] {
            for (auto h : wachters)
                h.resume();
        });
    }

    bool leeg() const { return wachters_.empty(); }

private:
    QObject* eigenaar_;
    std::vector<std::coroutine_handle<>> wachters_;
};
