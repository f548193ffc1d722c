#include "site/webdienst.h"

#include "basis/instellingen.h"
#include "platform/opslag.h"

#include <QJsonArray>
#include <QLocalSocket>
#include <QTimer>

Webdienst::Webdienst(QLocalSocket* socket, Websessie::Opties opties, QObject* ouder)
    : QObject(ouder), socket_(socket), sessie_(std::move(opties)) {
    sessie_.zetMelder([this](const QString& tekst) { stuur({{"soort", "melding"}, {"tekst", tekst}}); });
    // Brimvel keeps what it needs to hand a new web process the session and windows of this one.
    connect(&sessie_, &Websessie::koekjeVeranderd, this, [this](const QByteArray& rauw, bool weg) {
        stuur({{"soort", "koekje"}, {"rauw", QString::fromLatin1(rauw)}, {"weg", weg}});
    });
    connect(&sessie_, &Websessie::loginDicht, this, [this] { stuur({{"soort", "loginDicht"}}); });
    connect(socket_, &QLocalSocket::readyRead, this, &Webdienst::ontvang);
    connect(socket_, &QLocalSocket::disconnected, this, &Webdienst::klaar);
    // Brimvel watches this process for a hang only while a window of it is open.
    connect(&sessie_, &Websessie::venstersVeranderd, this, &Webdienst::meldVensters);
}

void Webdienst::meldVensters() {
    stuur({{"soort", "vensters"}, {"aantal", sessie_.aantalVensters()}});
}

Webdienst::~Webdienst() {
    sessie_.ruimOp();
}

void Webdienst::ontvang() {
    const auto berichten = lezer_.lees(socket_->readAll());
    if (!berichten) {
        socket_->abort();
        Q_EMIT klaar();
        return;
    }
    for (const QJsonObject& bericht : *berichten)
        doe(bericht);
}

void Webdienst::doe(const QJsonObject& bericht) {
    // Held back while the cookies of an earlier web process are put back, so no page loads and no
    // request goes out without the teacher's login.
    if (!achter_.isEmpty() || wachtOpKoekjes_) {
        achter_.append(bericht);
        return;
    }
    voerUit(bericht);
}

void Webdienst::koekjesGezet() {
    wachtOpKoekjes_ = false;
    while (!achter_.isEmpty() && !wachtOpKoekjes_)
        voerUit(achter_.takeFirst());
}

void Webdienst::voerUit(const QJsonObject& bericht) {
    // Only values the settings themselves would accept; anything else leaves the last ones.
    const QString taal = bericht.value("taal").toString();
    if (Instellingen::isTaalCode(taal)) Opslag::proces().zet(Instellingen::taal.naam, taal);
    const QString site = bericht.value("site").toString();
    if (Instellingen::isSiteOrigin(site)) Opslag::proces().zet(Instellingen::site.naam, site);

    const QString soort = bericht.value("soort").toString();
    const qint64 nr = bericht.value("nr").toInteger(-1);
    if (soort == "api") {
        std::optional<QJsonObject> body;
        if (bericht.value("body").isObject()) body = bericht.value("body").toObject();
        beantwoord(nr, bericht.value("method").toString(), bericht.value("pad").toString(), std::move(body));
    } else if (soort == "afbreken") {
        // Brimvel gave up on this request: it must not keep a connection to the website busy.
        if (nr > 0) sessie_.breekAf(nr);
    } else if (soort == "leef") {
        // Brimvel asks whether this event loop still turns; answering is all it takes.
        stuur({{"soort", "leeft"}});
    } else if (soort == "start") {
        sessie_.start();
    } else if (soort == "inloggen") {
        sessie_.inloggen([this, nr] { stuur({{"soort", "ingelogd"}, {"nr", nr}}); });
        meldVensters(); // also when the open window only came forward, or none could open
    } else if (soort == "gereedschap") {
        sessie_.gereedschapVenster();
        stuur({{"soort", "getoond"}, {"nr", nr}});
        meldVensters();
    } else if (soort == "koekjes") {
        QList<QByteArray> koekjes;
        for (const QJsonValue& k : bericht.value("lijst").toArray())
            koekjes.append(k.toString().toLatin1());
        wachtOpKoekjes_ = true;
        sessie_.zetKoekjes(koekjes, [zelf = QPointer(this)] {
            if (zelf) QTimer::singleShot(0, zelf, [zelf] { zelf->koekjesGezet(); });
        });
        // The cookie store takes them only once the profile's network side runs, which the hidden
        // page's first load sets going.
        sessie_.start();
    }
}

QCoro::Task<> Webdienst::beantwoord(qint64 nr, QString method, QString pad, std::optional<QJsonObject> body) {
    QPointer<Webdienst> zelf(this);
    const std::optional<Antwoord> antwoord =
        co_await sessie_.api(method, pad, std::move(body), nr > 0 ? nr : 0);
    if (!zelf) co_return;
    stuur({{"soort", "antwoord"}, {"nr", nr}, {"antwoord", Bericht::alsVeld(antwoord)}});
}

void Webdienst::stuur(const QJsonObject& bericht) {
    if (socket_ && socket_->state() == QLocalSocket::ConnectedState) socket_->write(Bericht::verpak(bericht));
}
