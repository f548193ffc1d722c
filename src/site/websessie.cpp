#include "site/websessie.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "platform/mappen.h"
#include "site/brug.h"
#include "site/brugscript.h"
#include "site/gereedschapvenster.h"
#include "site/loginvenster.h"
#include "site/stillepagina.h"
#include "site/webvenster.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

using namespace std::chrono_literals;

Websessie::Websessie(QObject* ouder) : Websessie(Opties{}, ouder) {}

Websessie::Websessie(Opties opties, QObject* ouder)
    : QObject(ouder), opties_(std::move(opties)),
      melder_(opties_.melder ? opties_.melder : [](const QString&) {}) {}

Websessie::~Websessie() {
    ruimOp();
}

void Websessie::ruimOp() {
    opgeruimd_ = true;
    loginVenster_ = nullptr;
    for (const QPointer<QWidget>& venster : std::as_const(vensters_))
        delete venster.data();
    vensters_.clear();
    open_.clear();
    brug_.reset();
    stil_.reset();
    profiel_.reset();
}

QWebEngineProfile* Websessie::profiel() {
    if (!profiel_ && !opgeruimd_) {
        // Named, so cookies and storage live on disk and the teacher stays logged in. Session cookies
        // too: websites often log in with a cookie without expiry, and a new web process after a
        // crash must still carry that login. They are the teacher's login, so the folder is the
        // teacher's alone.
        const QString map = opties_.opslag.isEmpty() ? Mappen::data() + "/web" : opties_.opslag;
        QDir().mkpath(map);
        QFile::setPermissions(map, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        profiel_ = std::make_unique<QWebEngineProfile>(QStringLiteral("Brimvel"));
        profiel_->setPersistentStoragePath(map);
        profiel_->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        QWebEngineCookieStore* koekjes = profiel_->cookieStore();
        connect(koekjes, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& c) {
            if (verwacht_.remove(c.name()) && verwacht_.isEmpty() && koekjesDaarna_)
                std::exchange(koekjesDaarna_, {})();
            Q_EMIT koekjeVeranderd(c.toRawForm(), false);
        });
        connect(koekjes, &QWebEngineCookieStore::cookieRemoved, this,
                [this](const QNetworkCookie& c) { Q_EMIT koekjeVeranderd(c.toRawForm(), true); });
        profiel_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    }
    return profiel_.get();
}

void Websessie::zetKoekjes(const QList<QByteArray>& koekjes, std::function<void()> daarna) {
    if (!profiel()) return daarna();
    koekjesDaarna_ = std::move(daarna);
    verwacht_.clear();
    const auto klaar = [this] {
        if (const std::function<void()> daarna = std::exchange(koekjesDaarna_, {})) daarna();
    };
    for (const QByteArray& rauw : koekjes)
        for (const QNetworkCookie& c : QNetworkCookie::parseCookies(rauw)) {
            if (c.domain().isEmpty()) continue;
            verwacht_.insert(c.name());
            QUrl herkomst;
            herkomst.setScheme(c.isSecure() ? "https" : "http");
            herkomst.setHost(c.domain().startsWith('.') ? c.domain().mid(1) : c.domain());
            herkomst.setPath(QStringLiteral("/"));
            profiel_->cookieStore()->setCookie(c, herkomst);
        }
    if (verwacht_.isEmpty()) return klaar();
    // The store takes cookies on another thread and says so only through cookieAdded.
    QTimer::singleShot(3'000, this, klaar);
}

QCoro::Task<> Websessie::verborgen() {
    if (!stil_) {
        if (!profiel()) co_return;
        stil_ = std::make_unique<StillePagina>(profiel(), opties_.laadTijd);
        brug_ = std::make_unique<Brug>(stil_.get());
    }
    co_await stil_->verborgen(Taal::site());
}

void Websessie::start() {
    verborgen();
}

QCoro::Task<std::optional<Antwoord>> Websessie::api(QString method, QString pad,
                                                    std::optional<QJsonObject> body, qint64 kenmerk) {
    QPointer<Websessie> zelf(this);
    if (kenmerk) lopend_.insert(kenmerk, QString());
    co_await verborgen();
    // Given up while the page loaded: it never goes out.
    if (kenmerk && zelf && !zelf->lopend_.contains(kenmerk)) {
        Log::schrijf("API " + pad + ": afgebroken");
        co_return std::nullopt;
    }
    if (!zelf || !stil_) {
        if (zelf) lopend_.remove(kenmerk);
        co_return std::nullopt;
    }
    // Only a real document of the website carries its session. After a failed load the view may
    // hold the engine's error page, or after one that timed out the previous website's document,
    // from which a request would go out with that website's session.
    if (!stil_->geladen() || !stil_->opSite(Taal::site())) {
        const QString reden = stil_->laadFout().isEmpty() ? QString() : " (" + stil_->laadFout() + ")";
        Log::schrijf("API " + pad + ": geen pagina van " + Taal::site() + reden);
        lopend_.remove(kenmerk);
        co_return std::nullopt;
    }
    const QString nonce = Brugscript::nieuwNonce();
    if (kenmerk) lopend_.insert(kenmerk, nonce);
    std::optional<Antwoord> antwoord =
        co_await brug_->vraag(method, pad, body, int(opties_.vraagTijd.count()), nonce);
    if (zelf && kenmerk) lopend_.remove(kenmerk);
    co_return antwoord;
}

void Websessie::breekAf(qint64 kenmerk) {
    const auto plek = lopend_.constFind(kenmerk);
    if (plek == lopend_.cend()) return;
    const QString nonce = *plek;
    lopend_.erase(plek);
    if (!nonce.isEmpty() && brug_) brug_->breekAf(nonce, QStringLiteral("afgebroken"));
}

void Websessie::inloggen(std::function<void()> daarna) {
    if (loginVenster_) {
        WebVenster::naarVoren(loginVenster_);
        return;
    }
    if (!profiel()) return;
    auto* venster = new LoginVenster(profiel());
    venster->setAttribute(Qt::WA_DeleteOnClose);
    connect(venster, &LoginVenster::gaatDicht, this, [this, venster] {
        if (loginVenster_ != venster) return;
        loginVenster_ = nullptr;
        Q_EMIT loginDicht();
        Q_EMIT venstersVeranderd();
    });
    loginVenster_ = venster;
    vensters_.removeAll(nullptr);
    vensters_.append(venster);
    WebVenster::toon(venster);
    Q_EMIT venstersVeranderd();
    speurLogin(venster, std::move(daarna));
}

QCoro::Task<> Websessie::speurLogin(QPointer<LoginVenster> venster, std::function<void()> daarna) {
    QPointer<Websessie> zelf(this);
    const auto nogOpen = [&] { return zelf && venster && zelf->loginVenster_ == venster; };
    while (nogOpen()) {
        co_await QCoro::sleepFor(2s);
        if (!nogOpen()) co_return;
        const std::optional<Antwoord> antwoord = co_await api("GET", extensiePad, std::nullopt);
        // Closed by the teacher while the request ran: that window's login no longer counts.
        if (!nogOpen()) co_return;
        if (antwoord && antwoord->ingelogd()) {
            venster->close();
            melder_(Taal::t("ingelogd"));
            if (daarna) daarna();
            co_return;
        }
    }
}

void Websessie::gereedschapVenster() {
    if (!profiel()) return;
    auto* venster = new GereedschapVenster(profiel());
    // Closed is gone: the window lets go of its page, and the engine of the page's process.
    venster->setAttribute(Qt::WA_DeleteOnClose);
    const auto dicht = [this, venster] {
        if (open_.removeOne(venster)) Q_EMIT venstersVeranderd();
    };
    connect(venster, &GereedschapVenster::gaatDicht, this, dicht);
    connect(venster, &QObject::destroyed, this, dicht);
    WebVenster::toon(venster);
    open_.append(venster);
    vensters_.removeAll(nullptr);
    vensters_.append(venster);
    Q_EMIT venstersVeranderd();
}
