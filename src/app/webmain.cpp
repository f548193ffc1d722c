// brimvel-web: the web process of Brimvel. It owns the web profile, the hidden page and the login
// and tools windows, and does what the Brimvel that started it asks over the socket it names.
#include "controls/iconen.h"
#include "platform/opslag.h"
#include "site/webdienst.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocalSocket>
#include <QPointer>
#include <chrono>

int main(int argc, char** argv) {
    // The web views share one GL context; Qt wants to know before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The desktop shows Brimvel's windows with its entry and icon (the hicolor one once installed).
    QGuiApplication::setDesktopFileName(QStringLiteral("brimvel"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brimvel"), Iconen::paneel(false)));
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser opdracht;
    const QCommandLineOption verbinding("verbinding", "The socket of the Brimvel that started this.", "naam");
    const QCommandLineOption opslag("opslag", "The web profile's folder.", "map");
    const QCommandLineOption laadtijd("laadtijd", "Milliseconds before a page load counts as failed.", "ms");
    const QCommandLineOption vraagtijd("vraagtijd", "Milliseconds before a request in the page is aborted.",
                                       "ms");
    opdracht.addOptions({verbinding, opslag, laadtijd, vraagtijd});
    opdracht.process(app);
    if (!opdracht.isSet(verbinding)) return 2;

    // The language and website come from Brimvel with each message; the teacher's settings file
    // is never written from here.
    static GeheugenOpslag instellingen;
    Opslag::gebruik(&instellingen);

    QLocalSocket socket;
    socket.connectToServer(opdracht.value(verbinding));
    if (!socket.waitForConnected(10'000)) return 3;

    Websessie::Opties opties;
    opties.opslag = opdracht.value(opslag);
    if (const int ms = opdracht.value(laadtijd).toInt(); ms > 0)
        opties.laadTijd = std::chrono::milliseconds(ms);
    if (const int ms = opdracht.value(vraagtijd).toInt(); ms > 0)
        opties.vraagTijd = std::chrono::milliseconds(ms);
    auto* dienst = new Webdienst(&socket, std::move(opties));
    // Brimvel is gone: close the pages and the profile, then end.
    QObject::connect(
        dienst, &Webdienst::klaar, &app,
        [dienst = QPointer<Webdienst>(dienst)] {
            delete dienst.data();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}
