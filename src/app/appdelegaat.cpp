#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "app/sitewebsite.h"
#include "app/straks.h"
#include "clip/knipper.h"
#include "clip/paneel.h"
#include "controls/balk.h"
#include "platform/platform.h"
#include "platform/schermgreep.h"
#include "site/bordstarter.h"
#include "site/site.h"
#include "update/bijwerker.h"

#include <QCoreApplication>
#include <QStringList>

void AppDelegaat::klaarMetStarten() {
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
    });
    g.start();
    for (const QString& tekst : bijStart)
        g.meld(tekst);
    // Starting the web engine blocks for a moment: it comes once the toolbar is on screen and
    // nothing else is waiting, so no click of the teacher waits for it.
    Straks::naEersteBeeld(g.balk(), [] { Site::shared().start(); });
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
