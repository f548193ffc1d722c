#include "app/appdelegaat.h"
#include "platform/enkel.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");
    // No main window: closing any window never ends Brimvel.
    QApplication::setQuitOnLastWindowClosed(false);

    Enkel enkel;
    if (enkel.meldBijLopende()) return 0;

    static AppDelegaat delegaat;
    enkel.luister([] { delegaat.heropen(); });
    QTimer::singleShot(0, [] { delegaat.klaarMetStarten(); });
    return app.exec();
}
