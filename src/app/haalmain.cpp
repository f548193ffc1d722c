// brimvel-haal: fetches one URL into one file for Brimvel's updater, so that Brimvel itself loads no
// network library. `brimvel-haal --wachttijd <ms> <url> <file>`. Exit 0: an answer came (an HTTP
// error status too) and its body is in the file; 1: no answer, or the file could not be written,
// with the reason as the last line on stderr; 2: a wrong call.
#include "update/haal.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <cstdio>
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
