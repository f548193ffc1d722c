// How long the web process leaves Brimvel's question whether it is alive unanswered while it does
// what can hold up its event loop: the web engine's start and the hidden page's first load, the
// login and tools windows opening and loading, large and slow replies. The deadline after which
// Brimvel takes the web process for hung must lie well above the longest of these.
// Run under X: QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
// build/bench/hartslag_bench [runs]; each run starts a fresh web process with a fresh profile.
#include "site/bericht.h"
#include "support/proefsite.h"
#include "support/thuis.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// One web process spoken to as Brimvel does, asked every few milliseconds whether it is alive.
class Proef {
public:
    Proef(const QString& origin, const QString& opslag) : origin_(origin) {
        server_.listen("brimvel-hartslag-" + QString::number(QCoreApplication::applicationPid()));
        proces_.setProcessChannelMode(QProcess::ForwardedChannels);
        proces_.start(BRIMVEL_WEB, {"--verbinding", server_.fullServerName(), "--opslag", opslag});
        klok_.start();
        QEventLoop lus;
        QObject::connect(&server_, &QLocalServer::newConnection, &lus, &QEventLoop::quit);
        QTimer::singleShot(60'000, &lus, &QEventLoop::quit);
        lus.exec();
        verbindTijd_ = klok_.elapsed();
        socket_ = server_.nextPendingConnection();
        if (!socket_) return;
        QObject::connect(socket_, &QLocalSocket::readyRead, socket_, [this] { ontvang(); });
        volgende_.setSingleShot(true);
        QObject::connect(&volgende_, &QTimer::timeout, [this] { vraag(); });
        vraag();
    }
    ~Proef() {
        if (socket_) socket_->disconnectFromServer();
        if (!proces_.waitForFinished(10'000)) proces_.kill();
    }
    bool verbonden() const { return socket_; }
    qint64 verbindTijd() const { return verbindTijd_; }

    void stuur(QJsonObject bericht) {
        bericht.insert("taal", "nl");
        bericht.insert("site", origin_);
        socket_->write(Bericht::verpak(bericht));
        socket_->flush();
    }
    // Sends a request and returns its number.
    qint64 api(const QString& pad) {
        stuur({{"soort", "api"}, {"nr", ++nr_}, {"method", "GET"}, {"pad", pad}});
        return nr_;
    }
    // Runs the event loop until `klaar` holds or `ms` passed; the longest wait for an answer
    // during that time, the one still open at the end included.
    double meet(const std::function<bool()>& klaar, int ms) {
        langste_ = 0;
        QEventLoop lus;
        QTimer kijk;
        QObject::connect(&kijk, &QTimer::timeout, &lus, [&] {
            if (klaar()) lus.quit();
        });
        QTimer::singleShot(ms, &lus, &QEventLoop::quit);
        kijk.start(5);
        if (!klaar()) lus.exec();
        if (open_) langste_ = std::max(langste_, vraagKlok_.nsecsElapsed() / 1e6);
        return langste_;
    }
    bool beantwoord(qint64 nr) const { return antwoorden_.contains(nr); }

private:
    void vraag() {
        open_ = true;
        vraagKlok_.start();
        stuur({{"soort", "leef"}});
    }
    void ontvang() {
        const auto berichten = lezer_.lees(socket_->readAll());
        if (!berichten) return;
        for (const QJsonObject& b : *berichten) {
            const QString soort = b.value("soort").toString();
            if (soort == "leeft" && open_) {
                open_ = false;
                langste_ = std::max(langste_, vraagKlok_.nsecsElapsed() / 1e6);
                volgende_.start(5);
            } else if (soort == "antwoord") {
                antwoorden_[b.value("nr").toInteger()] = true;
            }
        }
    }

    QString origin_;
    QLocalServer server_;
    QProcess proces_;
    QLocalSocket* socket_ = nullptr;
    Bericht::Lezer lezer_;
    QElapsedTimer klok_, vraagKlok_;
    QTimer volgende_;
    qint64 verbindTijd_ = 0;
    qint64 nr_ = 0;
    bool open_ = false;
    double langste_ = 0;
    std::map<qint64, bool> antwoorden_;
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir thuis;
    eigenThuis(thuis);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 1;

    ProefsiteProces proefsite;
    if (!proefsite.draait()) {
        std::fprintf(stderr, "de proefsite start niet\n");
        return 1;
    }

    const std::vector<std::pair<const char*, std::function<double(Proef&)>>> stappen = {
        {"engine start, hidden page's first load",
         [](Proef& p) {
             p.stuur({{"soort", "start"}});
             const qint64 nr = p.api("/proef/leeg");
             return p.meet([&] { return p.beantwoord(nr); }, 60'000);
         }},
        {"first tools window opens and loads (8 s)",
         [](Proef& p) {
             p.stuur({{"soort", "gereedschap"}});
             return p.meet([] { return false; }, 8'000);
         }},
        {"login window opens, loads, polls (8 s)",
         [](Proef& p) {
             p.stuur({{"soort", "inloggen"}, {"nr", 0}});
             return p.meet([] { return false; }, 8'000);
         }},
        {"second tools window opens and loads (5 s)",
         [](Proef& p) {
             p.stuur({{"soort", "gereedschap"}});
             return p.meet([] { return false; }, 5'000);
         }},
        {"reply of 1 MiB, 25,000 small objects",
         [](Proef& p) {
             const qint64 nr = p.api("/proef/groot?bytes=1048576&vorm=lijst");
             return p.meet([&] { return p.beantwoord(nr); }, 60'000);
         }},
        {"slow website (3 s)",
         [](Proef& p) {
             const qint64 nr = p.api("/proef/traag?ms=3000");
             return p.meet([&] { return p.beantwoord(nr); }, 60'000);
         }},
        {"idle (5 s)", [](Proef& p) { return p.meet([] { return false; }, 5'000); }},
    };

    std::printf("| %-44s |", "what the web process does");
    for (int r = 1; r <= runs; ++r)
        std::printf(" run %d ms |", r);
    std::printf(" longest ms |\n");
    std::vector<std::vector<double>> uit(stappen.size() + 1);
    for (int r = 0; r < runs; ++r) {
        Proef proef(proefsite.origin(), thuis.path() + "/web-" + QString::number(r));
        if (!proef.verbonden()) {
            std::fprintf(stderr, "het webproces meldt zich niet\n");
            return 1;
        }
        uit[0].push_back(double(proef.verbindTijd()));
        for (size_t i = 0; i < stappen.size(); ++i)
            uit[i + 1].push_back(stappen[i].second(proef));
    }
    const auto regel = [&](const char* naam, const std::vector<double>& ms) {
        std::printf("| %-44s |", naam);
        for (double m : ms)
            std::printf(" %8.0f |", m);
        std::printf(" %10.0f |\n", *std::max_element(ms.begin(), ms.end()));
    };
    regel("(process start to connection, not asked)", uit[0]);
    for (size_t i = 0; i < stappen.size(); ++i)
        regel(stappen[i].first, uit[i + 1]);
    return 0;
}
