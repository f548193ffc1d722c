#include "site/stillepagina.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>

namespace {

// The stand-in document: nothing in it, so nothing can run or fail.
const QString leegDocument = QStringLiteral("<!DOCTYPE html><title></title>");

} // namespace

StillePagina::StillePagina(QWebEngineProfile* profiel, std::chrono::milliseconds laadTijd, QObject* ouder)
    : QWebEnginePage(profiel, ouder) {
    wekker_.setSingleShot(true);
    wekker_.setInterval(laadTijd);
    // A load that does not finish in time counts as failed; stopping it keeps the old document.
    connect(&wekker_, &QTimer::timeout, this, [this] {
        ++generatie_;
        bezig_ = false;
        laadFout_ = QStringLiteral("geen antwoord binnen de laadtijd");
        triggerAction(QWebEnginePage::Stop);
        klaar(false);
    });
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            ++generatie_;
            bezig_ = true;
            geladen_ = false;
            // Someone else's load: there is no address of ours to stand in for.
            if (!vervangen_ && info.url() != doel_) doel_.clear();
            Q_EMIT verlaten();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            geladenOfNiet(true);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus: {
            // For an HTTP status the engine's text is a fragment of its error page.
            const bool http = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
            laadFout_ = http || info.errorString().isEmpty()
                            ? QStringLiteral("%1 %2").arg(http ? "HTTP" : "fout").arg(info.errorCode())
                            : info.errorString();
            geladenOfNiet(false);
            break;
        }
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            geladenOfNiet(false);
            break;
        }
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        ++generatie_;
        geladen_ = false;
        Q_EMIT verlaten();
        if (bezig_) klaar(false);
    });
}

StillePagina::~StillePagina() {
    // The engine answers pending scripts while the page is taken apart; they must find nothing.
    leven_.reset();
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

QString StillePagina::echtScript(const QUrl& adres) {
    const QString literal = QString::fromUtf8(
        QJsonDocument(QJsonArray{adres.toString(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact));
    return "(() => { try { return self.origin !== 'null' && self.origin === new URL(" +
           literal.mid(1).chopped(1) + ").origin; } catch (e) { return false; } })()";
}

void StillePagina::laad(const QUrl& url) {
    doel_ = url;
    vervangen_ = false;
    laadFout_.clear();
    wekker_.start();
    load(url);
}

void StillePagina::geladenOfNiet(bool gelukt) {
    // A load that gave way to a newer one reports a failure; the newer one answers for both.
    if (!bezig_ || (!gelukt && isLoading())) return;
    keur();
}

void StillePagina::keur() {
    const int generatie = generatie_;
    const std::weak_ptr<int> leeft = leven_;
    // A load of ours must end on the website asked for, also after a redirect; another load on
    // the origin of the address it shows.
    const QUrl adres = doel_.isEmpty() ? url() : doel_;
    runJavaScript(echtScript(adres), QWebEngineScript::ApplicationWorld,
                  [this, generatie, leeft](const QVariant& v) {
                      // Not about the document there now: it is gone, or a newer load answers for it.
                      if (leeft.expired() || generatie != generatie_ || !bezig_) return;
                      beoordeel(v.typeId() == QMetaType::Bool && v.toBool());
                  });
}

void StillePagina::beoordeel(bool echt) {
    if (echt) return klaar(true);
    if (!vervangen_ && doel_.isValid() && !doel_.isEmpty()) {
        // The load ended without a document of the website (an error page of the engine's own,
        // a reply without content, a website out of reach): an empty document under the same
        // address serves, since requests need only its origin. What the website answers them,
        // or that it cannot be reached, they find out themselves.
        vervangen_ = true;
        setHtml(leegDocument, doel_);
        return;
    }
    if (laadFout_.isEmpty()) laadFout_ = QStringLiteral("geen document van ") + url().toString();
    klaar(false);
}

void StillePagina::klaar(bool gelukt) {
    wekker_.stop();
    bezig_ = false;
    vervangen_ = false;
    geladen_ = gelukt;
    if (gelukt) laadFout_.clear();
    klaar_.wekAlle();
}

void StillePagina::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& bericht, int,
                                            const QString&) {
    Q_EMIT consoleBericht(bericht);
}
