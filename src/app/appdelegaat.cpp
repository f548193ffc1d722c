#include "app/appdelegaat.h"

#include "app/gereedschap.h"
#include "site/site.h"

void AppDelegaat::klaarMetStarten() {
    Site::shared().zetMelder([](const QString& tekst) { Gereedschap::shared().meld(tekst); });
    Gereedschap::shared().start();
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
