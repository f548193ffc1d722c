#include "site/brug.h"

#include "basis/log.h"
#include "site/stillepagina.h"

#include <QCoro/QCoroFuture>
#include <QTimer>
#include <QWebEngineScript>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Pieces beyond this many UTF-16 code units cannot come from a reply the page let through: its
// JSON, written out again, is at most a few times the body's bytes.
constexpr qsizetype maxTekst = 8 * Brugscript::grens;

} // namespace

Brug::Brug(StillePagina* pagina, QObject* ouder) : QObject(ouder), pagina_(pagina) {
    connect(pagina, &StillePagina::consoleBericht, this, &Brug::ontvang);
    connect(pagina, &StillePagina::verlaten, this, &Brug::laatAllesVallen);
}

QCoro::Task<std::optional<Antwoord>> Brug::vraag(QString method, QString pad, std::optional<QJsonObject> body,
                                                 int ms, QString nonce) {
    if (!pagina_) co_return std::nullopt;
    if (nonce.isEmpty()) nonce = Brugscript::nieuwNonce();
    auto open = std::make_shared<Open>();
    open_.insert(nonce, open);
    QTimer::singleShot(ms + naloop, this, [this, nonce, ms] {
        breekAf(nonce, "geen antwoord binnen " + QString::number(ms) + " ms");
    });

    // A key of its own, not the nonce: the website sees the key, and nothing it sees may help a page
    // forge the reply of a request under way.
    const QString script =
        Brugscript::bouw(nonce, method, pad, Brugscript::lichaam(body), ms, Brugscript::nieuwNonce());
    pagina_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                           [zelf = QPointer(this), nonce](const QVariant& v) {
                               // Anything but the script's own completion value: it never ran.
                               if (zelf && v.toString() != QLatin1String(Brugscript::gestart))
                                   zelf->geef({nonce, {}, QStringLiteral("het script liep niet"), {}});
                           });
    co_await Wacht{open.get()};

    const Brugscript::Uitslag& uitslag = *open->uitslag;
    if (uitslag.fout) {
        Log::schrijf("API " + pad + ": " + *uitslag.fout);
        co_return std::nullopt;
    }
    if (!uitslag.resultaat.isObject()) co_return std::nullopt;
    QJsonObject resultaat = uitslag.resultaat.toObject();
    const QJsonValue lengte = resultaat.take("lengte");
    if (lengte.isDouble() && lengte.toDouble() != open->tekst.size()) {
        Log::schrijf("API " + pad + ": het antwoord kwam niet heel door");
        co_return std::nullopt;
    }
    // Parsed away from the event loop: a reply may be a megabyte of JSON. The worker keeps no copy
    // of the reply, so the caller alone holds it. Awaited as a named future: g++ 12 may destroy a
    // temporary co_await operand twice.
    auto antwoord = std::make_shared<std::optional<Antwoord>>();
    QFuture<void> lezen =
        QtConcurrent::run([antwoord, resultaat = std::move(resultaat), tekst = std::exchange(open->tekst, {}),
                           metData = lengte.isDouble()]() mutable {
            if (metData) resultaat.insert("data", std::move(tekst));
            *antwoord = Antwoord::uitResultaat(resultaat);
        });
    co_await lezen;
    co_return std::move(*antwoord);
}

void Brug::breekAf(const QString& nonce, const QString& reden) {
    if (!open_.contains(nonce)) return;
    if (pagina_) pagina_->runJavaScript(Brugscript::afbreken(nonce), QWebEngineScript::ApplicationWorld);
    geef({nonce, {}, reden, {}});
}

void Brug::ontvang(const QString& bericht) {
    auto uitslag = Brugscript::lees(bericht);
    if (!uitslag) return;
    if (!uitslag->deel) return geef(std::move(*uitslag));
    const auto open = open_.value(uitslag->nonce);
    if (!open) return;
    if (open->tekst.size() + uitslag->deel->size() > maxTekst)
        return geef({uitslag->nonce, {}, QStringLiteral("antwoord te groot"), {}});
    open->tekst += *uitslag->deel;
}

void Brug::geef(Brugscript::Uitslag uitslag) {
    const auto open = open_.take(uitslag.nonce);
    if (!open) return; // not ours, or answered already
    open->uitslag = std::move(uitslag);
    // Resumed from the event loop, never inside the page's signal.
    if (open->wachter) QTimer::singleShot(0, this, [open] { open->wachter.resume(); });
}

void Brug::laatAllesVallen() {
    const QStringList nonces = open_.keys();
    for (const QString& nonce : nonces)
        geef({nonce, {}, QStringLiteral("de pagina werd verlaten voor het antwoord kwam"), {}});
}
