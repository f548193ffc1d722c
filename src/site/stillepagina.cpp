#include "site/stillepagina.h"

#include <QUrl>

StillePagina::StillePagina(QWebEngineProfile* profiel, std::chrono::milliseconds laadTijd, QObject* ouder)
    : QWebEnginePage(profiel, ouder) {
    wekker_.setSingleShot(true);
    wekker_.setInterval(laadTijd);
    // A load that does not finish in time counts as failed; stopping it keeps the old document.
    connect(&wekker_, &QTimer::timeout, this, [this] {
        triggerAction(QWebEnginePage::Stop);
        klaar(false);
    });
    connect(this, &QWebEnginePage::loadStarted, this, &StillePagina::verlaten);
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        geladen_ = false;
        Q_EMIT verlaten();
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool gelukt) {
        // A load that gave way to a newer one reports a failure; the newer one answers for both.
        if (!gelukt && isLoading()) return;
        klaar(gelukt);
    });
}

QCoro::Task<> StillePagina::verborgen(QString site) {
    if (geladen_ && opSite(site)) co_return;
    geladen_ = false;
    const QUrl url(site + "/robots.txt");
    if (!url.isValid() || url.host().isEmpty()) co_return; // a malformed origin: as a failed load
    laad(url);
    co_await klaar_.wacht();
}

bool StillePagina::opSite(const QString& site) const {
    // Compared as Qt spells URLs, so a host in capitals or an encoded path still matches.
    const QString basis = QUrl(site + "/").toString(QUrl::FullyEncoded);
    return url().toString(QUrl::FullyEncoded).startsWith(basis);
}

void StillePagina::laad(const QUrl& url) {
    wekker_.start();
    load(url);
}

void StillePagina::klaar(bool gelukt) {
    wekker_.stop();
    geladen_ = gelukt;
    klaar_.wekAlle();
}

void StillePagina::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& bericht, int,
                                            const QString&) {
    Q_EMIT consoleBericht(bericht);
}
