#include "app/toepassing.h"

#include "app/appdelegaat.h"
#include "app/opdrachtregel.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "basis/versie.h"
#include "platform/enkel.h"
#include "platform/vooraf.h"
#include "platform/weergave.h"

#include <QApplication>

#include <cstdio>

namespace {

void schrijf(FILE* naar, const QString& tekst) {
    std::fputs(tekst.toLocal8Bit().constData(), naar);
    std::fflush(naar);
}

} // namespace

int brimvelToepassing(int argc, char** argv) {
    QCoreApplication::setOrganizationName("Brimvel");
    QCoreApplication::setApplicationName("Brimvel");

    // The command line first: help, version and mistakes need no display and
    // never reach a running Brimvel.
    QStringList argumenten;
    for (int i = 0; i < argc; ++i)
        argumenten.append(QString::fromLocal8Bit(argv[i]));
    const Opdracht opdracht = leesOpdracht(argumenten);
    switch (opdracht.soort) {
    case Opdracht::Soort::versie:
        schrijf(stdout, QStringLiteral("Brimvel %1\n").arg(QString::fromUtf8(Versie::tekst)));
        return 0;
    case Opdracht::Soort::hulp: {
        QCoreApplication kern(argc, argv);
        schrijf(stdout, gebruikTekst());
        return 0;
    }
    case Opdracht::Soort::fout: {
        QCoreApplication kern(argc, argv);
        schrijf(stderr, "brimvel: " + opdracht.fout + "\n\n" + gebruikTekst());
        return 2;
    }
    case Opdracht::Soort::start:
        break;
    }

    const Weergave weergave = kiesWeergave();
    if (weergave.fout != Weergave::Fout::geen) {
        const QString tekst =
            Taal::t(weergave.fout == Weergave::Fout::alleenWayland ? "alleenWayland" : "geenScherm");
        schrijf(stderr, "brimvel: " + tekst + "\n");
        Log::schrijf("Start mislukt: " + tekst);
        return 1;
    }
    if (!weergave.platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(weergave.platform));

    // No Brimvel answered the program before it loaded this module. The fonts are read meanwhile
    // the application object connects to the display.
    LettertypenVooraf lettertypen;
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("brimvel"));
    // No main window: closing any window never ends Brimvel.
    QApplication::setQuitOnLastWindowClosed(false);

    static AppDelegaat delegaat;
    Enkel enkel;
    const QList<QByteArray> regels = regelsVoor(opdracht);
    if (!enkel.luister([](const QByteArray& regel) { delegaat.ontvang(regel); })) {
        // Started at the same moment as another launch, which took the name first.
        if (enkel.meldBijLopende(regels)) return 0;
        Log::schrijf("Luisteren naar een volgende start mislukt: " + enkel.fout());
    } else if (!enkel.uitwijk().isEmpty()) {
        Log::schrijf("Luisteren naar een volgende start: de naam is van een andere gebruiker, nu op " +
                     enkel.uitwijk());
    }
    TrayHostVooraf trayHost;
    lettertypen.wacht();
    if (!delegaat.start(opdracht.acties)) return 0; // the updater installs a version left ready
    return app.exec();
}
