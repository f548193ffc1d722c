#include "platform/enkel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
const QByteArray bericht = "heropen\n";
}

Enkel::Enkel(QString naam, QObject* ouder) : QObject(ouder), naam_(std::move(naam)) {}

QString Enkel::standaardNaam() {
    QString map = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (map.isEmpty()) map = QDir::tempPath();
    QString scherm = qEnvironmentVariable("DISPLAY");
    scherm.replace(QRegularExpression("[^A-Za-z0-9.]"), "_");
    return map + "/brimvel-" + (scherm.isEmpty() ? QStringLiteral("0") : scherm) + ".sock";
}

bool Enkel::meldBijLopende() {
    QLocalSocket s;
    s.connectToServer(naam_);
    if (!s.waitForConnected(1000)) return false;
    s.write(bericht);
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return true;
}

bool Enkel::luister(std::function<void()> heropen) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file left behind by a crash is stale.
    QLocalServer::removeServer(naam_);
    if (!server_->listen(naam_)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this, heropen] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, s, [s, heropen] {
                if (s->readAll().contains("heropen")) heropen();
                s->disconnectFromServer();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}
