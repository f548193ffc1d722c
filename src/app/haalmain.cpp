// brimvel-haal: fetches one URL into one file for Brimvel's updater, so that Brimvel itself loads no
// network library. `brimvel-haal --wachttijd <ms> [--hooguit <bytes>] <url> <file>`. Exit 0: an
// answer came (an HTTP error status too) and its body is in the file; 1: no answer, a longer
// answer than allowed, or the file could not be written, with the reason as the last line on
// stderr; 2: a wrong call.
// `brimvel-haal --wissel <new> <app>` is the swap step of an update: it exchanges the two folders
// in one step, unless a Brimvel still runs from <app>. Exit 0 when swapped, 1 otherwise.
#include "update/haal.h"
#include "update/wissel.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <cstdio>
#include <cstring>
#include <optional>
#include <variant>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#endif

int main(int argc, char** argv) {
#ifdef __linux__
    // A Brimvel that quits during a download leaves nothing fetching on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (argc >= 2 && std::strcmp(argv[1], "--wissel") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "gebruik: brimvel-haal --wissel <nieuw> <app>\n");
            return 2;
        }
        const QString nieuw = QString::fromLocal8Bit(argv[2]);
        const QString app = QString::fromLocal8Bit(argv[3]);
        // Refused while a Brimvel still runs from the folder, and held until the swap is done.
        Wissel::Slot slot(app);
        if (!slot.neem()) {
            std::fprintf(stderr, "Brimvel draait nog vanuit %s\n", argv[3]);
            return 1;
        }
        QString fout;
        if (!Wissel::verwissel(nieuw, app, &fout)) {
            std::fprintf(stderr, "%s\n", qPrintable(fout));
            return 1;
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    const auto opdracht = Haal::lees(app.arguments().mid(1));
    if (const QString* fout = std::get_if<QString>(&opdracht)) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(*fout), Haal::gebruik);
        return 2;
    }
    QNetworkAccessManager net;
    std::optional<int> uit; // set at once when the file cannot be opened, before the event loop runs
    Haal::haal(net, std::get<Haal::Opdracht>(opdracht), [&uit](std::optional<QString> reden) {
        if (reden) std::fprintf(stderr, "%s\n", qPrintable(reden->simplified()));
        uit = reden ? 1 : 0;
        QCoreApplication::exit(*uit);
    });
    return uit ? *uit : app.exec();
}
