#include "update/haal.h"

#include <QCommandLineParser>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <limits>
#include <memory>

namespace Haal {

namespace {

// Only a failure to get an answer counts; an HTTP error status is an answer.
bool geenAntwoord(QNetworkReply::NetworkError code) {
    return code != QNetworkReply::NoError && !(code >= 201 && code <= 299) && !(code >= 401 && code <= 499);
}

} // namespace

std::variant<Opdracht, QString> lees(const QStringList& argumenten) {
    QCommandLineParser parser;
    const QCommandLineOption wachttijd("wachttijd", "", "ms");
    const QCommandLineOption hooguit("hooguit", "", "bytes");
    parser.addOption(wachttijd);
    parser.addOption(hooguit);
    if (!parser.parse(QStringList{"brimvel-haal"} + argumenten)) return parser.errorText();
    if (!parser.isSet(wachttijd)) return QStringLiteral("--wachttijd ontbreekt");
    bool getal = false;
    const qlonglong ms = parser.value(wachttijd).toLongLong(&getal);
    // Qt takes the time-out as an int; 0 would mean no time-out at all.
    if (!getal || ms <= 0 || ms > std::numeric_limits<int>::max())
        return "--wachttijd is geen aantal milliseconden: " + parser.value(wachttijd);
    qint64 grens = standaardHooguit;
    if (parser.isSet(hooguit)) {
        grens = parser.value(hooguit).toLongLong(&getal);
        if (!getal || grens <= 0) return "--hooguit is geen aantal bytes: " + parser.value(hooguit);
    }
    const QStringList rest = parser.positionalArguments();
    if (rest.size() != 2) return QStringLiteral("een url en een bestand, niets meer");
    const QUrl url(rest[0], QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return "geen http- of https-adres: " + rest[0];
    if (rest[1].isEmpty()) return QStringLiteral("geen bestand");
    return Opdracht{std::chrono::milliseconds(ms), url, rest[1], grens};
}

void haal(QNetworkAccessManager& net, const Opdracht& o, std::function<void(std::optional<QString>)> klaar) {
    auto bestand = std::make_shared<QFile>(o.bestand);
    if (!bestand->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return klaar(o.bestand + ": " + bestand->errorString());

    QNetworkRequest verzoek(o.url);
    verzoek.setTransferTimeout(int(o.wachttijd.count()));
    verzoek.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* antwoord = net.get(verzoek);
    // Only what Brimvel can use is kept: a longer answer (an endless one too) is stopped as soon
    // as it is known, before it fills the disk.
    const qint64 hooguit = o.hooguit;
    const QString teLang = "antwoord langer dan " + QString::number(hooguit) + " bytes";
    // The first failure to write, after which the transfer is stopped.
    auto schrijfFout = std::make_shared<QString>();
    const auto stop = [antwoord, schrijfFout](const QString& reden) {
        *schrijfFout = reden;
        antwoord->abort();
    };
    QObject::connect(antwoord, &QNetworkReply::metaDataChanged, antwoord, [antwoord, hooguit, teLang, stop] {
        const QVariant lengte = antwoord->header(QNetworkRequest::ContentLengthHeader);
        if (lengte.isValid() && lengte.toLongLong() > hooguit) stop(teLang);
    });
    const auto bewaar = [antwoord, bestand, schrijfFout, hooguit, teLang, stop] {
        if (!schrijfFout->isEmpty() || !antwoord->isOpen()) return; // closed: stopped, by the time-out too
        // What is there, but never more than one byte past the bound.
        const QByteArray stuk =
            antwoord->read(qMin(antwoord->bytesAvailable(), hooguit - bestand->size() + 1));
        if (bestand->size() + stuk.size() > hooguit) return stop(teLang);
        if (bestand->write(stuk) != stuk.size()) stop(bestand->fileName() + ": " + bestand->errorString());
    };
    QObject::connect(antwoord, &QNetworkReply::readyRead, antwoord, bewaar);
    QObject::connect(antwoord, &QNetworkReply::finished, antwoord,
                     [antwoord, bestand, schrijfFout, bewaar, klaar = std::move(klaar)] {
                         antwoord->deleteLater();
                         bewaar();
                         // Nothing of a failed fetch stays behind.
                         const auto mis = [&](const QString& reden) {
                             bestand->remove();
                             klaar(reden);
                         };
                         if (!schrijfFout->isEmpty()) return mis(*schrijfFout);
                         if (geenAntwoord(antwoord->error())) return mis(antwoord->errorString());
                         bestand->close(); // writes what is still buffered
                         if (bestand->error() != QFileDevice::NoError)
                             return mis(bestand->fileName() + ": " + bestand->errorString());
                         klaar(std::nullopt);
                     });
}

} // namespace Haal
