#include "platform/enkel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Nobody sends more than a few words; a connection that does is not ours to serve.
constexpr qsizetype maxRegel = 256;

#ifdef Q_OS_LINUX
constexpr bool abstract = true;

// Whether the process at the other end of the socket runs as this user. An
// abstract name has no file and so no permissions: anyone could connect or
// take the name first.
bool vanDezeGebruiker(qintptr fd) {
    ucred wie{};
    socklen_t lengte = sizeof(wie);
    return fd >= 0 && getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &wie, &lengte) == 0 &&
           wie.uid == geteuid();
}
#else
constexpr bool abstract = false;
bool vanDezeGebruiker(qintptr) {
    return true; // the socket file's permissions keep others out
}
#endif

} // namespace

Enkel::Enkel(QString naam, QObject* ouder) : QObject(ouder), naam_(std::move(naam)) {}

QString Enkel::standaardNaam() {
    QString scherm = qEnvironmentVariable("DISPLAY");
    scherm.replace(QRegularExpression("[^A-Za-z0-9.]"), "_");
    const QString naam = "brimvel-" + QString::number(geteuid()) + "-" +
                         (scherm.isEmpty() ? QStringLiteral("0") : scherm) + ".sock";
    if (abstract) return naam;
    QString map = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (map.isEmpty() || !QFileInfo(map).isWritable()) map = QDir::tempPath();
    return map + "/" + naam;
}

bool Enkel::meldBijLopende(const QList<QByteArray>& regels) {
    QLocalSocket s;
    if (abstract) s.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    s.connectToServer(naam_);
    if (!s.waitForConnected(1000)) return false;
    // A process of someone else holding the name is not a running Brimvel of ours.
    if (!vanDezeGebruiker(s.socketDescriptor())) return false;
    for (const QByteArray& r : regels)
        s.write(r + '\n');
    s.flush();
    if (s.bytesToWrite() > 0) s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(1000);
    return true;
}

bool Enkel::luister(std::function<void(const QByteArray&)> ontvang) {
    ontvang_ = std::move(ontvang);
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(abstract ? QLocalServer::AbstractNamespaceOption
                                       : QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file left behind by a crash is stale.
    if (!abstract) QLocalServer::removeServer(naam_);
    if (!server_->listen(naam_)) {
        fout_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    fout_.clear();
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QObject::destroyed, this, [this, s] { half_.remove(s); });
            if (!vanDezeGebruiker(s->socketDescriptor())) {
                s->abort();
                continue;
            }
            connect(s, &QLocalSocket::readyRead, this, [this, s] { lees(s); });
            lees(s);
        }
    });
    return true;
}

void Enkel::lees(QLocalSocket* s) {
    QByteArray& buffer = half_[s];
    buffer += s->readAll();
    qsizetype eind;
    while ((eind = buffer.indexOf('\n')) >= 0) {
        const QByteArray regel = buffer.left(eind).trimmed();
        buffer.remove(0, eind + 1);
        if (!regel.isEmpty() && ontvang_) ontvang_(regel);
    }
    if (buffer.size() > maxRegel) s->abort();
}
