/*
 * Adapts the site to the Website interface: api() awaits the site's call and copies ok, status and
 * data into a Website::Antwoord, passing no answer on as nullopt.
 */
#include "app/sitewebsite.h"

#include "site/site.h"

QCoro::Task<std::optional<Website::Antwoord>> SiteWebsite::api(QString method, QString pad,
                                                               std::optional<QJsonObject> body) {
    const std::optional<::Antwoord> a =
        co_await site_.api(std::move(method), std::move(pad), std::move(body));
    if (!a) co_return std::nullopt;
    co_return Website::Antwoord{a->ok, a->status, a->data};
}

void SiteWebsite::inloggen(std::function<void()> daarna) {
    site_.inloggen(std::move(daarna));
}
