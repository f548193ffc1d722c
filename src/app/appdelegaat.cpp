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
#include "platform/platform.h"
#include "platform/schermgreep.h"
#include "site/bordstarter.h"
#include "site/site.h"
#include "update/bijwerker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

namespace {

// The version the menu names: the application folder's, or the build's where
// Brimvel runs from no folder (a package installed under /usr, a build tree),
// for which the updater knows none.
QString lopendeVersie() {
    const QString map = Bijwerker::shared().huidig();
    return map == QLatin1StringView("0") ? QString::fromLatin1(Versie::tekst) : map;
}

} // namespace

void AppDelegaat::klaarMetStarten(const QList<Doel>& acties) {
    // The updater comes first: a version left ready by an earlier run is
    // installed before anything of this one appears, and Brimvel quits. A
    // notice it gives meanwhile waits for the controller, whose start-up
    // notice would otherwise replace it at once.
    Bijwerker& bijwerker = Bijwerker::shared();
    QStringList bijStart;
    bijwerker.zetMelder([&bijStart](const QString& tekst) { bijStart.append(tekst); });
    bijwerker.zetAfsluiter([] { QCoreApplication::quit(); });
    if (bijwerker.start()) return;
    bijwerker.zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });

    Site::shared().zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });
    Gereedschap& g = Gereedschap::shared();

    static SiteWebsite website(Site::shared());
    Paneel::zetOmgeving({&website, [](const QString& tekst) { Gereedschap::shared().meld(tekst); }});
    // Like the controller, the capture lives as long as the process.
    static SchermGreep* greep = Platform::schermGreep().release();
    static Knipper* knipper = new Knipper(g, *greep);

    g.zetDiensten({
        .gereedschapVenster = [] { Site::shared().gereedschapVenster(); },
        .digibord = [] { Bordstarter().digibord(); },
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
    g.start();
    for (const QString& tekst : bijStart)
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
    // Starting the web engine blocks for a moment: it comes once the toolbar is on screen and
    // nothing else is waiting, so no click of the teacher waits for it.
    Straks::naEersteBeeld(g.balk(), [] { Site::shared().start(); });
    gestart_ = true;
    for (const QByteArray& r : std::exchange(wachtend_, {}))
        ontvang(r);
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
