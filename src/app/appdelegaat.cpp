#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "basis/versie.h"
#include "site/bordstarter.h"
#include "site/site.h"

#include <QApplication>

void AppDelegaat::klaarMetStarten() {
    Site::shared().zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });
    Gereedschap& g = Gereedschap::shared();
    g.zetDiensten({
        .gereedschapVenster = [] { Site::shared().gereedschapVenster(); },
        .digibord = [] { Bordstarter().digibord(); },
        .knip = {},
        .inloggen = [] { Site::shared().inloggen(); },
        // Until the updater is built in: the running version, and nothing stands ready.
        .bijwerker = {.huidig = [] { return QString(Versie::tekst); },
                      .klaarVersie = {},
                      .opKlaar = {},
                      .kijk = {},
                      .installeer = {}},
        .stop = [] { QApplication::quit(); },
        .autostart = {},
        .systeemvak = {},
    });
    g.start();
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
