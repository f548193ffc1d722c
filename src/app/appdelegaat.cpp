#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "site/bordstarter.h"
#include "site/site.h"

void AppDelegaat::klaarMetStarten() {
    Site::shared().zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });
    Gereedschap& g = Gereedschap::shared();
    g.zetDiensten({
        .gereedschapVenster = [] { Site::shared().gereedschapVenster(); },
        .digibord = [] { Bordstarter().digibord(); },
        .knip = {},
    });
    g.start();
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
