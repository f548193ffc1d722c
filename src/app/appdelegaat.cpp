#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "app/straks.h"
#include "controls/balk.h"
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
    // Starting the web engine blocks for a moment: it comes once the toolbar is on screen and
    // nothing else is waiting, so no click of the teacher waits for it.
    Straks::naEersteBeeld(g.balk(), [] { Site::shared().start(); });
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
