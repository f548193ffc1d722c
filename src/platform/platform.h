#pragma once

#include <QString>
#include <functional>
#include <memory>

class Browserscripts;
class OpenBijInloggen;
class SchermGreep;
class SneltoetsGreep;
class Systeemvak;

// Which form of each service that depends on the platform this session gets,
// decided here and nowhere else. Every service has a null form that offers
// nothing and does nothing; BRIMVEL_PLATFORM=null in the environment gives
// every service its null form, for tests and for sessions where the real
// forms misbehave.
namespace Platform {

// Whether the environment asks for the null forms.
bool alleenNull();

// Hot keys: X11 key grabs on an X11 session.
std::unique_ptr<SneltoetsGreep> sneltoetsGreep(std::function<void(quint32)> ingedrukt);
// The tray as Qt sees it.
std::unique_ptr<Systeemvak> systeemvak();
// The XDG autostart entry `identiteit`.desktop for the running executable.
std::unique_ptr<OpenBijInloggen> openBijInloggen(const QString& identiteit);
// Screen grabs: the root window's pixels on an X11 session.
std::unique_ptr<SchermGreep> schermGreep();
// No browser on Linux can be scripted: always the null form here.
std::unique_ptr<Browserscripts> browserscripts();
// Whether a web page handed to the system has a browser to open in: a default browser set for
// https (xdg-mime), $BROWSER, Debian's x-www-browser, or one of the common browsers that
// xdg-open and Qt fall back to. Where there is none, opening a page does nothing visible.
bool heeftBrowser();

} // namespace Platform
