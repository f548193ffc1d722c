#pragma once

#include "site/bericht.h"
#include "site/websessie.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QLocalSocket;

// The web process's side of the socket: carries out what Brimvel asks of its website session and
// sends back the replies, the notices and the logins seen. Each message names the language and
// the website origin Brimvel uses at that moment; they become this process's own, in memory, so
// both processes always speak of the same website.
class Webdienst : public QObject {
    Q_OBJECT
public:
    Webdienst(QLocalSocket* socket, Websessie::Opties opties, QObject* ouder = nullptr);
    ~Webdienst() override;

    Websessie& sessie() { return sessie_; }

Q_SIGNALS:
    // Brimvel is gone or spoke nonsense: the web process has nothing left to do.
    void klaar();

private:
    void ontvang();
    void doe(const QJsonObject& bericht);
    void voerUit(const QJsonObject& bericht);
    void koekjesGezet();
    QCoro::Task<> beantwoord(qint64 nr, QString method, QString pad, std::optional<QJsonObject> body);
    void stuur(const QJsonObject& bericht);
    // Tells Brimvel how many login and tools windows are open.
    void meldVensters();

    QPointer<QLocalSocket> socket_;
    Websessie sessie_;
    Bericht::Lezer lezer_;
    bool wachtOpKoekjes_ = false;
    QList<QJsonObject> achter_; // messages held back meanwhile, in order
};
