#pragma once

#include "site/antwoord.h"
#include "site/brugscript.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class StillePagina;

// Runs API requests as fetches inside the hidden page and reads their outcome back. The script
// runs in Qt's application world, apart from the page's own scripts: they can neither replace
// the fetch nor see the request's tag, so nothing in the page can forge or swallow a reply.
// The reply comes back in small pieces and is parsed on a worker thread, so no reply holds up the
// event loop.
class Brug : public QObject {
    Q_OBJECT
public:
    explicit Brug(StillePagina* pagina, QObject* ouder = nullptr);

    // One request; nothing when no reply came (logged as "API " + pad + ": " + the reason). The page
    // aborts it after `ms` milliseconds; `nonce` (fresh when empty) lets `breekAf` end it earlier.
    QCoro::Task<std::optional<Antwoord>> vraag(QString method, QString pad, std::optional<QJsonObject> body,
                                               int ms = Brugscript::standaardTijd, QString nonce = {});
    // Ends the request tagged `nonce` now: the page aborts its fetch, and it returns nothing.
    void breekAf(const QString& nonce, const QString& reden);

private:
    struct Open {
        QString tekst; // the pieces of the data text so far
        std::optional<Brugscript::Uitslag> uitslag;
        std::coroutine_handle<> wachter;
    };
    // Trivially destructible on purpose: g++ 12 may destroy a co_await operand twice.
    struct Wacht {
        Open* open;
        bool await_ready() const noexcept { return open->uitslag.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { open->wachter = h; }
        void await_resume() const noexcept {}
    };

    void ontvang(const QString& bericht);
    void geef(Brugscript::Uitslag uitslag);
    void laatAllesVallen();

    QPointer<StillePagina> pagina_;
    QHash<QString, std::shared_ptr<Open>> open_; // nonce -> request under way; each answers once
    // Should the page's own clock not run (a renderer that stands still), this side ends the request
    // this long after the page should have.
    static constexpr int naloop = 5'000;
};
