#include "site/hartslag.h"

#include <algorithm>

using namespace std::chrono_literals;

Hartslag::Hartslag(std::chrono::milliseconds stilTijd, Doe doe, QObject* ouder)
    : QObject(ouder), stilTijd_(stilTijd), tussen_(std::clamp(stilTijd / 4, 1ms, 5'000ms)),
      doe_(std::move(doe)) {
    volgende_.setSingleShot(true);
    grens_.setSingleShot(true);
    connect(&volgende_, &QTimer::timeout, this, &Hartslag::vraag);
    connect(&grens_, &QTimer::timeout, this, &Hartslag::verlopen);
}

void Hartslag::begin() {
    stop();
    verbonden_ = true;
    if (nodig_) volgende_.start(tussen_);
}

void Hartslag::zetNodig(bool nodig) {
    if (nodig == nodig_) return;
    nodig_ = nodig;
    if (!nodig)
        volgende_.stop(); // a question already asked still gets its answer or its verdict
    else if (verbonden_ && !open_)
        volgende_.start(tussen_);
}

void Hartslag::stop() {
    verbonden_ = false;
    open_ = false;
    volgende_.stop();
    grens_.stop();
}

void Hartslag::gehoord() {
    if (!open_) return;
    open_ = false;
    grens_.stop();
    if (nodig_) volgende_.start(tussen_);
}

void Hartslag::vraag() {
    open_ = true;
    grens_.start(stilTijd_);
    doe_.vraag();
}

void Hartslag::verlopen() {
    // Should this side's own event loop have stood still, an answer that came meanwhile waits
    // unread; Qt hands out a readable socket before a timer that is due, so it counts first.
    if (!open_) return;
    stop();
    doe_.stil();
}
