#include "site/site.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "platform/kanaal.h"
#include "platform/luisteraar.h"
#include "platform/peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <unistd.h>

Site& Site::shared() {
    static Site* een = [] {
        auto* site = new Site;
        // The web process ends with the application, not after it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, site, &Site::ruimOp);
        return site;
    }();
    return *een;
}

Site::Site(QObject* ouder) : Site(Opties{}, ouder) {}

Site::Site(Opties opties, QObject* ouder)
    : QObject(ouder), opties_(std::move(opties)),
      melder_(opties_.melder ? opties_.melder : [](const QString&) {}),
      hartslag_(opties_.stilTijd, {.vraag = [this] { vraagOfHetLeeft(); },
                                   .stil = [this] { weg("het webproces antwoordt niet"); }}) {
    herstart_.setSingleShot(true);
    connect(&herstart_, &QTimer::timeout, this, &Site::begin);
}

Site::~Site() {
    ruimOp();
}

QString Site::helperPad() const {
    if (!opties_.helper.isEmpty()) return opties_.helper;
    return QCoreApplication::applicationDirPath() + "/brimvel-web";
}

qint64 Site::helperPid() const {
    return socket_ && proces_ ? proces_->processId() : 0;
}

void Site::start() {
    gestart_ = true;
    if (socket_)
        stuur({{"soort", "start"}});
    else
        begin();
}

// Starts the web process unless one runs. It gets the name of a socket that exists only until it
// connected, in the user's own runtime folder; the connection counts only when it comes from the
// process started here.
void Site::begin() {
    if (opgeruimd_ || proces_) return;
    herstart_.stop();
    QString map = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (map.isEmpty()) map = QDir::tempPath();
    const QString naam =
        map + "/brimvel-web-" + QString::number(QRandomGenerator::system()->generate64(), 16);

    server_ = new Luisteraar(this);
    if (!server_->luister(naam, Luisteraar::Soort::pad, [this](int fd) { nieuweVerbinding(fd); })) {
        Log::schrijf("Webproces: geen socket (" + server_->fout() + ")");
        delete server_;
        server_ = nullptr;
        verbinding_.wekAlle();
        return;
    }

    proces_ = new QProcess(this);
    proces_->setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList argumenten{"--verbinding", naam,
                           "--laadtijd",   QString::number(opties_.laadTijd.count()),
                           "--vraagtijd",  QString::number(opties_.vraagTijd.count())};
    if (!opties_.opslag.isEmpty()) argumenten << "--opslag" << opties_.opslag;
    connect(proces_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus hoe) {
        weg(hoe == QProcess::CrashExit ? QStringLiteral("het webproces is gestopt")
                                       : "het webproces is gestopt (" + QString::number(code) + ")");
    });
    connect(proces_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError fout) {
        if (fout == QProcess::FailedToStart) weg("het webproces start niet (" + proces_->errorString() + ")");
    });
    proces_->start(helperPad(), argumenten);
    // A web process that never reports is as good as none.
    QTimer::singleShot(30'000, proces_, [this] {
        if (!socket_) weg("het webproces meldt zich niet");
    });
}

void Site::nieuweVerbinding(int fd) {
    const std::optional<qint64> wie = Peer::pid(fd);
    if (socket_ || !proces_ || !wie || *wie != proces_->processId()) {
        Log::schrijf("Webproces: verbinding van een ander proces geweigerd");
        ::close(fd);
        return;
    }
    socket_ = new Kanaal(fd, this);
    // Nobody else may connect from now on: the name goes.
    server_->sluit();
    lezer_ = {};
    connect(socket_, &Kanaal::gelezen, this, &Site::ontvang);
    connect(socket_, &Kanaal::gesloten, this, [this] { weg("het webproces is gestopt"); });
    // The session, login window and tools windows of the web process before this one.
    if (!koekjes_.isEmpty()) {
        QJsonArray lijst;
        for (const QString& rauw : std::as_const(koekjes_))
            lijst.append(rauw);
        stuur({{"soort", "koekjes"}, {"lijst", lijst}});
    }
    if (gestart_) stuur({{"soort", "start"}});
    if (login_) stuur({{"soort", "inloggen"}, {"nr", login_}});
    for (const qint64 nr : std::as_const(gereedschap_))
        stuur({{"soort", "gereedschap"}, {"nr", nr}});
    if (std::exchange(eerder_, true) && ingelogd_) kijkOfIngelogd();
    hartslag_.begin();
    verbinding_.wekAlle();
    Q_EMIT verbonden();
}

QCoro::Task<bool> Site::verbind() {
    QPointer<Site> zelf(this);
    if (socket_) co_return true;
    begin();
    while (zelf && !zelf->socket_ && zelf->proces_)
        co_await verbinding_.wacht();
    co_return zelf && zelf->socket_;
}

bool Site::stuur(QJsonObject bericht) {
    if (!socket_) return false;
    // The web process speaks of the website Brimvel uses now.
    bericht.insert("taal", Taal::code());
    bericht.insert("site", Taal::site());
    socket_->schrijf(Bericht::verpak(bericht));
    return true;
}

QCoro::Task<std::optional<Antwoord>> Site::api(QString method, QString pad, std::optional<QJsonObject> body) {
    QPointer<Site> zelf(this);
    if (opgeruimd_) co_return std::nullopt;
    if (!co_await verbind()) {
        if (zelf) Log::schrijf("API " + pad + ": geen webproces");
        co_return std::nullopt;
    }
    const qint64 nr = volgend_++;
    auto open = std::make_shared<Open>(Open{pad, std::nullopt, false, Wachtlijst(this)});
    open_.insert(nr, open);
    kijkHartslag();
    QJsonObject bericht{{"soort", "api"}, {"nr", nr}, {"method", method}, {"pad", pad}};
    if (body) bericht.insert("body", *body);
    stuur(bericht);
    QTimer::singleShot(opties_.wachtTijd, this, [this, nr] {
        if (std::shared_ptr<Open> o = open_.take(nr)) {
            Log::schrijf("API " + o->pad + ": geen antwoord van het webproces");
            // Given up here, so the page must not keep waiting for the website either.
            stuur({{"soort", "afbreken"}, {"nr", nr}});
            beeindig(o, std::nullopt);
            kijkHartslag();
        }
    });
    while (!open->klaar)
        co_await open->wacht.wacht();
    co_return open->antwoord;
}

void Site::beeindig(std::shared_ptr<Open> open, std::optional<Antwoord> antwoord) {
    open->antwoord = std::move(antwoord);
    open->klaar = true;
    open->wacht.wekAlle();
}

// Written at once (as everything is) rather than when the event loop next turns: should this
// side's event loop be held up, the question must not wait with it and come back late as a hang
// of the other side.
void Site::vraagOfHetLeeft() {
    stuur({{"soort", "leef"}});
}

void Site::ontvang() {
    const QByteArray erbij = socket_->leesAlles();
    if (!erbij.isEmpty()) hartslag_.gehoord();
    const auto berichten = lezer_.lees(erbij);
    if (!berichten) {
        Log::schrijf("Webproces: onleesbaar bericht");
        if (proces_) proces_->kill();
        return;
    }
    for (const QJsonObject& bericht : *berichten)
        doe(bericht);
}

namespace {

// A cookie's identity in its Set-Cookie form: name, domain and path, as a browser keys it.
QString koekjeSleutel(const QString& rauw) {
    const QStringList delen = rauw.split(u';');
    QString domein, pad = QStringLiteral("/");
    for (qsizetype i = 1; i < delen.size(); ++i) {
        const QString deel = delen[i].trimmed();
        if (deel.startsWith(QLatin1String("domain="), Qt::CaseInsensitive))
            domein = deel.mid(7).toLower();
        else if (deel.startsWith(QLatin1String("path="), Qt::CaseInsensitive))
            pad = deel.mid(5);
    }
    return delen.value(0).section(u'=', 0, 0).trimmed() + u'\n' + domein + u'\n' + pad;
}

// Far more than any notice of the web process says.
constexpr qsizetype langsteMelding = 500;

// A browser keeps a few thousand bytes per cookie and some hundreds per profile; more than that
// is no cookie a website set.
constexpr qsizetype grootsteKoekje = 8 << 10;
constexpr qsizetype meesteKoekjes = 500;

} // namespace

void Site::doe(const QJsonObject& bericht) {
    const QString soort = bericht.value("soort").toString();
    const qint64 nr = bericht.value("nr").toInteger(-1);
    if (soort == "antwoord") {
        if (std::shared_ptr<Open> o = open_.take(nr)) {
            const std::optional<Antwoord> antwoord = Bericht::uitVeld(bericht.value("antwoord"));
            // What the website last said about the login, to tell a lost one after a restart.
            if (antwoord && o->pad == extensiePad) {
                if (antwoord->status == 401)
                    ingelogd_ = false;
                else if (antwoord->data && antwoord->data->value("ingelogd").isBool())
                    ingelogd_ = antwoord->ingelogd();
            }
            beeindig(o, antwoord);
        }
        // A web process that answers is a healthy one.
        pauze_ = 1'000;
        kijkHartslag();
    } else if (soort == "vensters") {
        vensters_ = bericht.value("aantal").toInt();
        vensterGevraagd_ = false;
        kijkHartslag();
    } else if (soort == "melding") {
        // Shown in a window title and label: a text of any length from the other process could
        // exceed what the X server takes in one request, which ends this process.
        QString tekst = bericht.value("tekst").toString();
        if (tekst.size() > langsteMelding) tekst = tekst.left(langsteMelding - 1) + u'…';
        melder_(tekst);
    } else if (soort == "ingelogd") {
        ingelogd_ = true;
        if (std::function<void()> daarna = daarna_.take(nr)) daarna();
    } else if (soort == "loginDicht") {
        login_ = 0;
    } else if (soort == "getoond") {
        gereedschap_.removeOne(nr);
    } else if (soort == "koekje") {
        houdKoekje(bericht.value("rauw").toString(), bericht.value("weg").toBool());
    }
}

void Site::houdKoekje(const QString& rauw, bool weg) {
    if (rauw.isEmpty() || rauw.size() > grootsteKoekje) return;
    const QString sleutel = koekjeSleutel(rauw);
    if (weg)
        koekjes_.remove(sleutel);
    else if (koekjes_.contains(sleutel) || koekjes_.size() < meesteKoekjes)
        koekjes_.insert(sleutel, rauw);
}

// After a restart the session cookies were handed over; should the website still not know the
// teacher (a cookie that could not be kept, a session the website ended meanwhile), the teacher
// hears it now rather than at the next send.
QCoro::Task<> Site::kijkOfIngelogd() {
    QPointer<Site> zelf(this);
    const std::optional<Antwoord> antwoord = co_await api("GET", extensiePad, std::nullopt);
    if (!zelf || !antwoord || antwoord->ingelogd()) co_return;
    Log::schrijf("Webproces: na de herstart niet meer ingelogd");
    melder_(Taal::t("uitgelogd"));
}

// The web process ended or its connection broke: every request under way returns nothing, and a
// new web process starts after a pause that grows while they keep dying.
void Site::weg(const QString& reden) {
    if (!proces_ && !socket_ && !server_) return;
    hartslag_.stop();
    if (proces_) {
        proces_->disconnect(this);
        if (proces_->state() != QProcess::NotRunning) {
            proces_->kill();
            proces_->waitForFinished(1'000);
        }
        proces_->deleteLater();
        proces_ = nullptr;
    }
    if (socket_) {
        socket_->disconnect(this);
        socket_->breekAf();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    if (server_) {
        server_->sluit();
        server_->deleteLater();
        server_ = nullptr;
    }
    if (!opgeruimd_) Log::schrijf("Webproces: " + reden);
    const auto open = std::exchange(open_, {});
    for (auto it = open.begin(); it != open.end(); ++it) {
        Log::schrijf("API " + it.value()->pad + ": " + reden);
        beeindig(it.value(), std::nullopt);
    }
    // The login window that was open comes back in the next web process, with what runs after it.
    for (auto it = daarna_.begin(); it != daarna_.end();)
        it = it.key() == login_ ? std::next(it) : daarna_.erase(it);
    vensters_ = 0;
    // A login window or a tools window the new process is to show again.
    vensterGevraagd_ = login_ != 0 || !gereedschap_.isEmpty();
    kijkHartslag();
    verbinding_.wekAlle();
    if (opgeruimd_) return;
    herstart_.start(pauze_);
    pauze_ = std::min(pauze_ * 2, 60'000);
}

void Site::kijkHartslag() {
    hartslag_.zetNodig(!open_.isEmpty() || vensters_ > 0 || vensterGevraagd_);
}

void Site::inloggen(std::function<void()> daarna) {
    if (opgeruimd_) return;
    const qint64 nr = volgend_++;
    [](QPointer<Site> zelf, qint64 nr, std::function<void()> daarna) -> QCoro::Task<> {
        if (!zelf || !co_await zelf->verbind() || !zelf) co_return;
        // Only an open window's login runs what was asked after it; a window opened now forgets
        // what earlier, closed ones asked.
        if (!zelf->login_) zelf->daarna_.clear();
        if (daarna) zelf->daarna_.insert(nr, std::move(daarna));
        if (!zelf->login_) zelf->login_ = nr;
        zelf->vensterGevraagd_ = true;
        zelf->kijkHartslag();
        zelf->stuur({{"soort", "inloggen"}, {"nr", nr}});
    }(this, nr, std::move(daarna));
}

void Site::gereedschapVenster() {
    if (opgeruimd_) return;
    const qint64 nr = volgend_++;
    [](QPointer<Site> zelf, qint64 nr) -> QCoro::Task<> {
        if (!zelf || !co_await zelf->verbind() || !zelf) co_return;
        // Kept until the web process says it showed the window, so a hang in between loses none.
        zelf->gereedschap_.append(nr);
        zelf->vensterGevraagd_ = true;
        zelf->kijkHartslag();
        zelf->stuur({{"soort", "gereedschap"}, {"nr", nr}});
    }(this, nr);
}

void Site::ruimOp() {
    if (opgeruimd_) return;
    opgeruimd_ = true;
    herstart_.stop();
    // Told by the closed connection, the web process closes its windows and profile and ends.
    if (socket_) {
        socket_->disconnect(this);
        socket_->sluit(std::chrono::seconds(1));
    }
    if (proces_ && proces_->state() != QProcess::NotRunning && !proces_->waitForFinished(3'000))
        proces_->kill();
    weg("Brimvel sluit af");
}
