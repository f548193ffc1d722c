// How long website requests keep the event loop from the teacher: the longest gap between turns
// of the event loop (a timer asking to fire every millisecond) while each request runs against
// the stand-in website, beside how long the request took and what came back.
// Run under X or offscreen: QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
// QT_QPA_PLATFORM=offscreen build/bench/brug_bench
#include "basis/instellingen.h"
#include "hapering.h"
#include "site/gereedschapvenster.h"
#include "site/websessie.h"
#include "support/proefsite.h"
#include "support/thuis.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// `cpu` is the main thread's own working time during the longest stall, and `duur` is the time
// until every reply came in.
struct Uitslag {
    double hapering = 0;
    double cpu = 0;
    double duur = 0;
    QString wat;
};

QString beschrijf(const std::optional<Antwoord>& a) {
    if (!a) return "no reply";
    return QString("status %1, %2").arg(a->status).arg(a->data ? "data" : "no data");
}

// Runs `aantal` identical requests at once and the event loop until all are in.
Uitslag meet(Websessie& site, const QString& pad, int aantal = 1) {
    // `open` counts the replies still missing. Each coroutine is a lambda with no captures, so the
    // coroutine frame never refers to a temporary lambda object. Its references point at locals of
    // meet, which stay alive because meet waits until `open` reaches 0.
    Uitslag u;
    int open = aantal;
    QEventLoop lus;
    Hapering hapering;
    QElapsedTimer klok;
    klok.start();
    for (int i = 0; i < aantal; ++i)
        [](Websessie& s, QString p, int& open, QEventLoop& lus, Uitslag& u) -> QCoro::Task<> {
            const std::optional<Antwoord> a = co_await s.api("GET", p, std::nullopt);
            u.wat += (u.wat.isEmpty() ? "" : "; ") + beschrijf(a);
            if (--open == 0) lus.quit();
        }(site, pad, open, lus, u);
    // If every reply came back before this point, quit has already been called and exec would wait
    // forever, so exec is skipped.
    if (open > 0) lus.exec();
    hapering.tik();
    u.duur = klok.nsecsElapsed() / 1e6;
    u.hapering = hapering.langsteMs();
    u.cpu = hapering.bezigMs();
    return u;
}

// Runs the event loop until tools window `n` has loaded its page.
Uitslag venster(Websessie& site, int n) {
    Uitslag u;
    // Gives zeros and an empty result when window `n` does not exist, which happens when the rows
    // that open it were filtered out.
    auto* w = qobject_cast<GereedschapVenster*>(site.open().value(n));
    if (!w) return u;
    QEventLoop lus;
    Hapering hapering;
    QElapsedTimer klok;
    klok.start();
    bool geladen = false;
    QObject::connect(w->web(), &QWebEngineView::loadFinished, &lus, [&](bool gelukt) {
        geladen = gelukt;
        // A moment more for the first paint of what was loaded.
        QTimer::singleShot(300, &lus, &QEventLoop::quit);
    });
    // Caps the wait at 30 s, in case loadFinished never arrives; `geladen` then stays false.
    QTimer::singleShot(30'000, &lus, &QEventLoop::quit);
    lus.exec();
    hapering.tik();
    u.duur = klok.nsecsElapsed() / 1e6;
    u.hapering = hapering.langsteMs();
    u.cpu = hapering.bezigMs();
    u.wat = geladen ? "page shown" : "page did not load";
    return u;
}

// Rows whose name holds this text, when given on the command line.
QString keuze;

// Each row is printed and flushed as soon as it is measured, so a later row that hangs does not
// hide the earlier ones.
void regel(const char* naam, const std::function<Uitslag()>& meting) {
    if (!keuze.isEmpty() && !QString(naam).contains(keuze)) return;
    const Uitslag u = meting();
    std::printf("| %-44s | %9.1f | %11.1f | %9.0f | %s |\n", naam, u.hapering, u.cpu, u.duur,
                qPrintable(u.wat));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir thuis;
    eigenThuis(thuis);
    // Qt WebEngine needs this attribute set before the QApplication is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc > 1) keuze = QString::fromLocal8Bit(argv[1]);
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");

    ProefsiteProces proefsite;
    if (!proefsite.draait()) {
        std::fprintf(stderr, "de proefsite start niet\n");
        return 1;
    }
    Instellingen::zet(Instellingen::taal, "nl");
    Instellingen::zet(Instellingen::site, proefsite.origin());

    Websessie::Opties opties;
    opties.opslag = thuis.path() + "/web";
    // Held in a unique_ptr, so reset can destroy the session while the QApplication still exists.
    auto site = std::make_unique<Websessie>(std::move(opties));

    std::printf("| %-44s | %9s | %11s | %9s | %s |\n", "request", "stall ms", "of it busy", "total ms",
                "result");
    // The colons right-align the number columns of this Markdown table.
    std::printf("|%s|%s|%s|%s|%s|\n", QByteArray(46, '-').constData(),
                QByteArray(10, '-').append(':').constData(), QByteArray(12, '-').append(':').constData(),
                QByteArray(10, '-').append(':').constData(), "---");
    // What blocks the event loop outright, measured around the call itself.
    const auto blokkeer = [](const char* wat, const std::function<void()>& doe) {
        Uitslag u;
        Hapering hapering;
        doe();
        hapering.tik();
        u.hapering = u.duur = hapering.langsteMs();
        u.cpu = hapering.bezigMs();
        u.wat = wat;
        return u;
    };
    // The rows build on one another: first the profile, then the hidden page, then the first
    // request, then the windows, where `venster(*site, 1)` needs the second tools window opened
    // just before it. Filtering rows with `keuze` changes what the later rows measure.
    regel("start of the web engine (profile)", [&] { return blokkeer("blocks", [&] { site->profiel(); }); });
    regel("hidden page made, its load started", [&] { return blokkeer("blocks", [&] { site->start(); }); });
    regel("first request (hidden page loads)", [&] { return meet(*site, "/proef/leeg"); });
    regel("first tools window opened",
          [&] { return blokkeer("blocks", [&] { site->gereedschapVenster(); }); });
    regel("first tools window loads and shows", [&] { return venster(*site, 0); });
    regel("second tools window opened",
          [&] { return blokkeer("blocks", [&] { site->gereedschapVenster(); }); });
    regel("second tools window loads and shows", [&] { return venster(*site, 1); });
    regel("small reply (204)", [&] { return meet(*site, "/proef/leeg"); });
    regel("slow website (3 s)", [&] { return meet(*site, "/proef/traag?ms=3000"); });
    // Both requests are sent before the loop runs, so their 2 s waits overlap.
    regel("two identical requests at once (2 s each)",
          [&] { return meet(*site, "/proef/traag?ms=2000", 2); });
    regel("reply of 150 KB", [&] { return meet(*site, "/proef/groot?bytes=150000"); });
    regel("reply of 1 MiB, one text", [&] { return meet(*site, "/proef/groot?bytes=1048576"); });
    regel("reply of 1 MiB, 25,000 small objects",
          [&] { return meet(*site, "/proef/groot?bytes=1048576&vorm=lijst"); });
    regel("reply of 1 MiB, streamed without length",
          [&] { return meet(*site, "/proef/groot?bytes=1048576&stroom=1"); });
    regel("reply of 1 MiB + 1 byte", [&] { return meet(*site, "/proef/groot?bytes=1048577"); });
    regel("reply of 1 MiB + 1 byte, streamed",
          [&] { return meet(*site, "/proef/groot?bytes=1048577&stroom=1"); });
    regel("reply of 4 MiB, 100,000 small objects",
          [&] { return meet(*site, "/proef/groot?bytes=4194304&vorm=lijst"); });
    regel("reply of 20 MiB", [&] { return meet(*site, "/proef/groot?bytes=20971520"); });
    // 62,914,560 bytes is 60 × 1,048,576.
    regel("reply of 60 MiB, streamed without length",
          [&] { return meet(*site, "/proef/groot?bytes=62914560&stroom=1"); });

    site.reset();
    return 0;
}
