#pragma once

#include "clip/website.h"

class Site;

// The send panel's view of the website: Brimvel's own session.
class SiteWebsite : public Website {
public:
    explicit SiteWebsite(Site& site) : site_(site) {}
    QCoro::Task<std::optional<Antwoord>> api(QString method, QString pad,
                                             std::optional<QJsonObject> body) override;
    void inloggen(std::function<void()> daarna) override;

private:
    Site& site_;
};
