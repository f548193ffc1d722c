#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "app/opdrachtregel.h"
#include "app/sitewebsite.h"
#include "app/straks.h"
#include "basis/versie.h"
#include "clip/knipper.h"
#include "clip/paneel.h"
#include "controls/balk.h"
#include "controls/bediening.h"
#include "controls/iconen.h"
#include "platform/platform.h"
#include "platform/schermgreep.h"
#include "site/bordstarter.h"
#include "site/site.h"
#include "update/bijwerker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>

namespace {

// The version the menu names: the application folder's, or the build's where
// Brimvel runs from no folder (a package installed under /usr, a build tree),
// for which the updater knows none.
QString lopendeVersie() {
    const QString map = Bijwerker::shared().huidig();
    return map == QLatin1StringView("0") ? QString::fromLatin1(Versie::tekst) : map;
}

} // namespace

bool AppDelegaat::start(const QList<Doel>& acties) {
    // 1. The updater: a version left ready by an earlier run is installed before anything of
    // this one appears, and Brimvel ends. A notice it gives meanwhile waits for the start-up
    // notice, which would otherwise replace it at once.
    Bijwerker& bijwerker = Bijwerker::shared();
    bijwerker.zetMelder([this](const QString& tekst) { bijStart_.append(tekst); });
    bijwerker.zetAfsluiter([] { QCoreApplication::quit(); });
    if (bijwerker.start()) return false;
    bijwerker.zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });

    // 2. The services the toolbar and the menu reach, then the toolbar alone, on screen at once.
    Site::shared().zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });
    Gereedschap& g = Gereedschap::shared();
    static SiteWebsite website(Site::shared());
    Paneel::zetOmgeving({&website, [](const QString& tekst) { Gereedschap::shared().meld(tekst); },
                         [] { return Gereedschap::shared().bovenPaneel(); }});
    // Like the controller, the capture lives as long as the process.
    static SchermGreep* greep = Platform::schermGreep().release();
    static Knipper* knipper = new Knipper(g, *greep);
    g.zetDiensten({
        .gereedschapVenster = [] { Site::shared().gereedschapVenster(); },
        .digibord =
            [] {
                if (const auto tekst = Bordstarter().digibord()) Gereedschap::shared().meld(*tekst);
            },
        .knip = [](const QList<QPointF>& vorm, bool lasso,
                   const Scherm& scherm) { knipper->knip(vorm, lasso, scherm); },
        .inloggen = [] { Site::shared().inloggen(); },
        .bijwerker = {.huidig = [] { return lopendeVersie(); },
                      .klaarVersie = [] { return Bijwerker::shared().klaarVersie(); },
                      .opKlaar = [](std::function<void()> f) { Bijwerker::shared().opKlaar = std::move(f); },
                      // The check runs on by itself and tells its outcome in notices.
                      .kijk = [] { Bijwerker::shared().kijk(true); },
                      .installeer = [] { return Bijwerker::shared().installeer(); }},
        .stop = [] { QApplication::quit(); },
        .autostart = {},
        .systeemvak = {},
    });
    g.startBalk();

    // 3. Once the toolbar is drawn (at once when started hidden, after a second at most where
    // it is not drawn): everything else.
    Straks::naEersteBeeld(
        g.balk(), [this, acties] { startVerder(acties); }, 1'000);
    return true;
}

void AppDelegaat::startVerder(const QList<Doel>& acties) {
    Gereedschap& g = Gereedschap::shared();
    // The overlays, the menu and tray icon, the hot keys, the screen watcher, the start-up notice.
    g.startVerder();
    for (const QString& tekst : std::exchange(bijStart_, {}))
        g.meld(tekst);
    for (Doel d : acties) {
        // Where nothing ran, hiding or showing means showing: the teacher
        // pressed the key to see Brimvel, also when it was set to start hidden.
        if (d == Doel::verberg) {
            if (g.verborgen()) g.zetVerborgen(false);
            continue;
        }
        voerUit(g, d);
    }
    // Then what later launches sent meanwhile, in the order it came.
    gestart_ = true;
    for (const QByteArray& r : std::exchange(wachtend_, {}))
        ontvang(r);
    // What takes a while and no click waits for comes once everything above is done and the
    // events waiting are handled: the windows' icon, which the desktop's window lists show (the
    // hicolor one once installed; looking it up in the theme and drawing it takes longer than
    // the toolbar), and the web process.
    QTimer::singleShot(0, [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brimvel"), Iconen::paneel(false)));
        Site::shared().start();
    });
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}

void AppDelegaat::ontvang(const QByteArray& regel) {
    if (!gestart_) {
        wachtend_.append(regel);
        return;
    }
    if (isHeropen(regel))
        heropen();
    else if (const auto doel = doelVan(regel))
        voerUit(Gereedschap::shared(), *doel);
}
