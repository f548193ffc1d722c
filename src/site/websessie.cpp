#include "site/websessie.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "platform/mappen.h"
#include "site/brug.h"
#include "site/gereedschapvenster.h"
#include "site/loginvenster.h"
#include "site/stillepagina.h"
#include "site/webvenster.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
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
        // Named, so cookies and storage live on disk and the teacher stays logged in.
        profiel_ = std::make_unique<QWebEngineProfile>(QStringLiteral("Brimvel"));
        profiel_->setPersistentStoragePath(opties_.opslag.isEmpty() ? Mappen::data() + "/web"
                                                                    : opties_.opslag);
        profiel_->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        profiel_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    }
    return profiel_.get();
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
                                                    std::optional<QJsonObject> body) {
    QPointer<Websessie> zelf(this);
    co_await verborgen();
    if (!zelf || !stil_) co_return std::nullopt;
    // Only a real document of the website carries its session. After a failed load the view may
    // hold the engine's error page, or after one that timed out the previous website's document,
    // from which a request would go out with that website's session.
    if (!stil_->geladen() || !stil_->opSite(Taal::site())) {
        const QString reden = stil_->laadFout().isEmpty() ? QString() : " (" + stil_->laadFout() + ")";
        Log::schrijf("API " + pad + ": geen pagina van " + Taal::site() + reden);
        co_return std::nullopt;
    }
    co_return co_await brug_->vraag(method, pad, body);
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
