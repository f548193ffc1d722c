/*
 * Runs the test site as a child process and talks to it over HTTP. The constructor starts it on
 * port 0 and reads its origin from its first output line. Each helper makes its own network
 * manager, sends one request, blocks in `wachtOp`, and then reads the body or the status. `stop`,
 * which the destructor also calls, kills the process.
 */
#include "support/proefsite.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Sends a request and runs the event loop until its reply is in (at most ten seconds).
QByteArray wachtOp(QNetworkReply* antwoord, int* status = nullptr) {
    // The loop ends on `finished` or after 10 s, whichever comes first. A reply that is already
    // finished skips the loop, because its signal will not come again. After a timeout the status
    // attribute is missing, so it reads as 0 and the helpers that check a status return false.
    QEventLoop lus;
    QObject::connect(antwoord, &QNetworkReply::finished, &lus, &QEventLoop::quit);
    QTimer::singleShot(10'000, &lus, &QEventLoop::quit);
    if (!antwoord->isFinished()) lus.exec();
    if (status) *status = antwoord->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = antwoord->readAll();
    antwoord->deleteLater();
    return body;
}

} // namespace

ProefsiteProces::ProefsiteProces(const QStringList& argumenten) {
    proces_.setProgram(QStringLiteral(BRIMVEL_PROEFSITE));
    // Port 0 lets the site choose a free port; the caller's arguments follow.
    proces_.setArguments(QStringList{"--port", "0"} + argumenten);
    proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces_.start();
    // If the start fails, `origin_` stays empty, which `draait()` and `origin()` then report.
    if (!proces_.waitForStarted(10'000)) return;
    // The only line it prints is its origin, once it accepts connections.
    while (!proces_.canReadLine() && proces_.waitForReadyRead(10'000)) {
    }
    // Each read waits up to 10 s. If no full line arrives, `origin_` stays empty.
    if (proces_.canReadLine()) origin_ = QString::fromUtf8(proces_.readLine()).trimmed();
}

ProefsiteProces::~ProefsiteProces() {
    stop();
}

void ProefsiteProces::stop() {
    if (proces_.state() == QProcess::NotRunning) return;
    // Killed rather than asked: a polite stop waits for the browser's idle keep-alive connections.
    proces_.kill();
    proces_.waitForFinished(5'000);
}

QJsonObject ProefsiteProces::json(const QString& pad) const {
    QNetworkAccessManager net;
    // A body that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(wachtOp(net.get(QNetworkRequest(QUrl(origin_ + pad))))).object();
}

int ProefsiteProces::teller(const QString& pad) const {
    // A path missing from the counters reads as 0.
    return json("/proef/tellers").value(pad).toInt();
}

QJsonArray ProefsiteProces::lijst(const QString& pad) const {
    QNetworkAccessManager net;
    return QJsonDocument::fromJson(wachtOp(net.get(QNetworkRequest(QUrl(origin_ + pad))))).array();
}

QStringList ProefsiteProces::openCodes() const {
    QStringList uit;
    for (const QJsonValue& v : lijst("/proef/codes"))
        uit << v.toString();
    return uit;
}

bool ProefsiteProces::keurGoed(const QString& code) const {
    QNetworkAccessManager net;
    QNetworkRequest verzoek(QUrl(origin_ + "/tv/goedkeuren"));
    verzoek.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    int status = 0;
    wachtOp(net.post(verzoek, QJsonDocument(QJsonObject{{"code", code}}).toJson()), &status);
    // Only status 200 counts as accepted.
    return status == 200;
}

bool ProefsiteProces::zetRobots(int status, const QString& naar) const {
    QNetworkAccessManager net;
    QUrl adres(origin_ + "/proef/robots");
    QUrlQuery vraag;
    vraag.addQueryItem("status", QString::number(status));
    // The target is percent-encoded before it becomes a query item.
    if (!naar.isEmpty()) vraag.addQueryItem("naar", QString::fromLatin1(QUrl::toPercentEncoding(naar)));
    adres.setQuery(vraag);
    QNetworkRequest verzoek(adres);
    verzoek.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    int antwoord = 0;
    wachtOp(net.post(verzoek, QByteArray()), &antwoord);
    // The site confirms with 204, and only that counts as done.
    return antwoord == 204;
}

bool ProefsiteProces::vergeetSessies() const {
    QNetworkAccessManager net;
    QNetworkRequest verzoek(QUrl(origin_ + "/proef/vergeet"));
    verzoek.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    int status = 0;
    wachtOp(net.post(verzoek, QByteArray()), &status);
    return status == 204;
}

bool ProefsiteProces::zetWegval(int n) const {
    QNetworkAccessManager net;
    QNetworkRequest verzoek(QUrl(origin_ + "/proef/wegval?n=" + QString::number(n)));
    verzoek.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    int status = 0;
    wachtOp(net.post(verzoek, QByteArray()), &status);
    return status == 204;
}
