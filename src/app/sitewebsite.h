#pragma once

#include "clip/website.h"
#include "site/antwoord.h"

// The send panel's view of the website: a website session, Brimvel's own
// (`Site`) or, in tests, the web process's side of it (`Websessie`).
template <typename Sessie> class SessieWebsite : public Website {
public:
    explicit SessieWebsite(Sessie& sessie) : sessie_(sessie) {}

    QCoro::Task<std::optional<Website::Antwoord>> api(QString method, QString pad,
                                                      std::optional<QJsonObject> body) override {
        const std::optional<::Antwoord> a =
            co_await sessie_.api(std::move(method), std::move(pad), std::move(body));
        if (!a) co_return std::nullopt;
        co_return Website::Antwoord{a->ok, a->status, a->data};
    }

    void inloggen(std::function<void()> daarna) override { sessie_.inloggen(std::move(daarna)); }

private:
    Sessie& sessie_;
};

class Site;
using SiteWebsite = SessieWebsite<Site>;
