#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "app/sitewebsite.h"
#include "clip/knipper.h"
#include "clip/paneel.h"
#include "platform/platform.h"
#include "platform/schermgreep.h"
#include "site/bordstarter.h"
#include "site/site.h"

void AppDelegaat::klaarMetStarten() {
    Site::shared().zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });
    Gereedschap& g = Gereedschap::shared();

    static SiteWebsite website(Site::shared());
    Paneel::zetOmgeving({&website, [](const QString& tekst) { Gereedschap::shared().meld(tekst); }});
    static std::unique_ptr<SchermGreep> greep = Platform::schermGreep();
    static Knipper knipper(g, *greep);

    g.zetDiensten({
        .gereedschapVenster = [] { Site::shared().gereedschapVenster(); },
        .digibord = [] { Bordstarter().digibord(); },
        .knip = [](const QList<QPointF>& vorm, bool lasso,
                   const Scherm& scherm) { knipper.knip(vorm, lasso, scherm); },
    });
    g.start();
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
