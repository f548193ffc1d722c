#include "site/brug.h"

#include "basis/log.h"
#include "site/stillepagina.h"

#include <QTimer>
#include <QWebEngineScript>

Brug::Brug(StillePagina* pagina, QObject* ouder) : QObject(ouder), pagina_(pagina) {
    connect(pagina, &StillePagina::consoleBericht, this, &Brug::ontvang);
    connect(pagina, &StillePagina::verlaten, this, &Brug::laatAllesVallen);
}

QCoro::Task<std::optional<Antwoord>> Brug::vraag(QString method, QString pad,
                                                 std::optional<QJsonObject> body) {
    if (!pagina_) co_return std::nullopt;
    const QString nonce = Brugscript::nieuwNonce();
    auto open = std::make_shared<Open>();
    open_.insert(nonce, open);

    const QString script = Brugscript::bouw(nonce, method, pad, Brugscript::lichaam(body));
    pagina_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                           [zelf = QPointer(this), nonce](const QVariant& v) {
                               // Anything but the script's own completion value: it never ran.
                               if (zelf && v.toString() != QLatin1String(Brugscript::gestart))
                                   zelf->geef({nonce, QStringLiteral("het script liep niet"), {}});
                           });
    co_await Wacht{open.get()};

    const Brugscript::Uitslag& uitslag = *open->uitslag;
    if (uitslag.fout) {
        Log::schrijf("API " + pad + ": " + *uitslag.fout);
        co_return std::nullopt;
    }
    co_return Antwoord::uitResultaat(uitslag.resultaat);
}

void Brug::ontvang(const QString& bericht) {
    auto uitslag = Brugscript::lees(bericht);
    if (uitslag) geef(std::move(*uitslag));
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
        geef({nonce, QStringLiteral("de pagina werd verlaten voor het antwoord kwam"), {}});
}
