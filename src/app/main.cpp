#include "app/appdelegaat.h"
#include "platform/enkel.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    // The web views share one GL context; Qt wants to know before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
