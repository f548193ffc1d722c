/*
 * Chooses for each platform service its real form or its null form. The environment switch gives
 * every service its null form, and hot keys and screen grabs get their X11 forms only on the xcb
 * platform. The null forms here answer every question with no, false or an empty result. Each
 * factory call makes a new object that the caller owns.
 */
#include "platform/platform.h"

#include "platform/browserscripts.h"
#include "platform/schermgreep_x11.h"
#include "platform/sneltoetsgreep_x11.h"
#include "platform/systeemvak.h"
#include "platform/xdgautostart.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

namespace {

// Qt names its X11 platform plugin "xcb", so Wayland and offscreen sessions do not count as X11
// here.
bool isX11() {
    return QGuiApplication::platformName() == QLatin1StringView("xcb");
}

struct GeenSneltoetsGreep : SneltoetsGreep {
    bool beschikbaar() const override { return false; }
    bool grijp(quint32, char) override { return false; }
};

struct GeenSysteemvak : Systeemvak {
    bool beschikbaar() const override { return false; }
};

struct QtSysteemvak : Systeemvak {
    bool beschikbaar() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    // On X11 the first look goes by trayHostGezien instead of Qt's own answer; elsewhere Qt's
    // answer is used.
    bool opEersteGezicht() const override { return isX11() ? trayHostGezien() : beschikbaar(); }
    void volg(QObject* ontvanger, std::function<void()> veranderd) override {
        new TrayWachter(std::move(veranderd), ontvanger);
    }
};

// Never registered; unregistering is therefore always done.
struct GeenOpenBijInloggen : OpenBijInloggen {
    bool aan() const override { return false; }
    // Switching on fails, with a reason when the caller gave somewhere to put one; switching off
    // succeeds, so zet(false, nullptr) returns true.
    bool zet(bool aan, QString* fout) override {
        if (aan && fout) *fout = QStringLiteral("niet mogelijk op dit systeem");
        return !aan;
    }
};

struct GeenBrowserscripts : Browserscripts {
    QSet<QString> lopend() override { return {}; }
    Uitvoer voer(const QString&) override {
        return {std::nullopt, QStringLiteral("geen browserscripts op dit systeem")};
    }
};

} // namespace

namespace Platform {

bool alleenNull() {
    // Only the exact value "null" counts; an unset variable or any other value keeps the real
    // forms.
    return qEnvironmentVariable("BRIMVEL_PLATFORM") == QLatin1StringView("null");
}

std::unique_ptr<SneltoetsGreep> sneltoetsGreep(std::function<void(quint32)> ingedrukt) {
    if (alleenNull() || !isX11()) return std::make_unique<GeenSneltoetsGreep>();
    return std::make_unique<SneltoetsGreepX11>(std::move(ingedrukt));
}

std::unique_ptr<Systeemvak> systeemvak() {
    // The tray is not tied to X11: Qt's own tray form is used on every platform unless the null
    // forms are asked for.
    if (alleenNull()) return std::make_unique<GeenSysteemvak>();
    return std::make_unique<QtSysteemvak>();
}

std::unique_ptr<OpenBijInloggen> openBijInloggen(const QString& identiteit) {
    if (alleenNull()) return std::make_unique<GeenOpenBijInloggen>();
    // With the default XDG settings this is ~/.config/autostart; the entry points at this running
    // executable's path.
    const QString map =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
    return std::make_unique<XdgAutostart>(map, identiteit, QCoreApplication::applicationFilePath());
}

std::unique_ptr<SchermGreep> schermGreep() {
    if (alleenNull() || !isX11()) return std::make_unique<SchermGreepGeen>();
    return std::make_unique<SchermGreepX11>();
}

std::unique_ptr<Browserscripts> browserscripts() {
    return std::make_unique<GeenBrowserscripts>();
}

bool heeftBrowser() {
    // Either variable being set and non-empty is enough; what it names is not checked.
    for (const char* naam : {"BROWSER", "DEFAULT_BROWSER"})
        if (!qEnvironmentVariableIsEmpty(naam)) return true;
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (!xdgMime.isEmpty()) {
        QProcess vraag;
        // xdg-mime prints the desktop file of the default https handler, and an empty answer means
        // none is set.
        vraag.start(xdgMime, {"query", "default", "x-scheme-handler/https"});
        // A shell script that answers at once; a hung one counts as no answer.
        if (vraag.waitForFinished(3000) && !vraag.readAllStandardOutput().trimmed().isEmpty()) return true;
        // A process still running after the wait is killed and given a second to end before
        // QProcess goes out of scope.
        if (vraag.state() != QProcess::NotRunning) {
            vraag.kill();
            vraag.waitForFinished(1000);
        }
    }
    // As a last resort, any of these names found on PATH counts, whether or not it is the default.
    for (const char* browser : {"x-www-browser", "firefox", "firefox-esr", "chromium", "chromium-browser",
                                "google-chrome", "google-chrome-stable", "microsoft-edge", "brave-browser",
                                "epiphany", "konqueror", "falkon", "opera"})
        if (!QStandardPaths::findExecutable(browser).isEmpty()) return true;
    return false;
}

} // namespace Platform
