/*
 * Takes every key for one widget through Venster::neemToetsenbord and, when the grab is refused,
 * tries again on a timer. neem() first gives back any earlier grab. Each pending retry carries the
 * ronde_ it was started in, and geefTerug() raises ronde_, so the retries of an older neem() do
 * nothing. After pogingen refusals, mislukt_ runs once. With 20 attempts 100 ms apart, the last
 * comes 1.9 s after the first.
 */
#include "platform/toetsenbordgreep.h"

#include "platform/venster.h"

#include <QTimer>

namespace {
constexpr int pogingen = 20;
constexpr int tussenpoos = 100; // ms
} // namespace

ToetsenbordGreep::ToetsenbordGreep(std::function<void()> mislukt, QObject* ouder)
    : QObject(ouder), mislukt_(std::move(mislukt)) {}

ToetsenbordGreep::~ToetsenbordGreep() {
    geefTerug();
}

void ToetsenbordGreep::neem(QWidget* ontvanger, std::function<bool()> nogNodig) {
    geefTerug();
    probeer(ontvanger, std::move(nogNodig), 1);
}

void ToetsenbordGreep::probeer(QWidget* ontvanger, std::function<bool()> nogNodig, int poging) {
    if (Venster::neemToetsenbord(ontvanger)) {
        houder_ = ontvanger;
        return;
    }
    if (poging >= pogingen) {
        if (mislukt_) mislukt_();
        return;
    }
    // Tied to ontvanger, so the retry is dropped with the widget; a hidden widget or a false
    // nogNodig ends the retries without calling mislukt_.
    QTimer::singleShot(tussenpoos, ontvanger, [this, ontvanger, nogNodig, poging, ronde = ronde_] {
        if (ronde == ronde_ && ontvanger->isVisible() && nogNodig()) probeer(ontvanger, nogNodig, poging + 1);
    });
}

void ToetsenbordGreep::geefTerug() {
    ++ronde_;
    if (houder_) Venster::geefToetsenbordTerug(houder_);
    houder_.clear();
}
