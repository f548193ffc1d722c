#include "app/appdelegaat.h"

#include "app/gereedschap.h"

void AppDelegaat::klaarMetStarten() {
    Gereedschap::shared().start();
}

void AppDelegaat::heropen() {
    Gereedschap::shared().heropen();
}
