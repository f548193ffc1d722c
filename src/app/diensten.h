#pragma once

#include "controls/statusmenu.h"
#include "platform/schermen.h"

#include <QList>
#include <QPointF>
#include <functional>
#include <memory>

class OpenBijInloggen;
class Systeemvak;

// What the controller starts outside the drawing state. The application fills
// these in with the real website, board launcher and capture; a test hands in
// its own, so a controller built in a test never starts a website session.
struct Diensten {
    // The website's board tools in a small window.
    std::function<void()> gereedschapVenster;
    // The board page in the browser.
    std::function<void()> digibord;
    // A finished selection (outline in global points, its screen), on its way
    // to the capture.
    std::function<void(const QList<QPointF>&, bool lasso, const Scherm&)> knip;
    // The login window, from the menu.
    std::function<void()> inloggen;
    // The updater, for the menu's update entries.
    Bijwerken bijwerker;
    // Ends Brimvel; none: the application quits.
    std::function<void()> stop;
    // Opening at login and the tray; none: the platform's own.
    std::shared_ptr<OpenBijInloggen> autostart;
    std::shared_ptr<Systeemvak> systeemvak;
};
