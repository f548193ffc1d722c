#include "app/appdelegaat.h"

#include "app/gereedschap.h"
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
    g.zetDiensten({
        .gereedschapVenster = [] { Site::shared().gereedschapVenster(); },
        .digibord = [] { Bordstarter().digibord(); },
        .knip = {},
    });
    g.start();
    for (const QString& tekst : bijStart)
        g.meld(tekst);
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
