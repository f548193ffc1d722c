#include "platform/systeemvak.h"

#include <QSystemTrayIcon>

using namespace std::chrono_literals;

Systeemvak::Systeemvak(QObject* ouder) : QObject(ouder), beschikbaar_(nu()) {
    // Qt tells no one but its own tray icons when a host appears; asking is a
    // cached lookup on X11, so a steady look costs next to nothing.
    klok_.setInterval(1s);
    connect(&klok_, &QTimer::timeout, this, &Systeemvak::kijk);
    klok_.start();
}

bool Systeemvak::nu() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void Systeemvak::kijk() {
    const bool n = nu();
    if (n == beschikbaar_) return;
    beschikbaar_ = n;
    Q_EMIT veranderd(n);
}
