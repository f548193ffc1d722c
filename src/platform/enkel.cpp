#include "platform/enkel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

// Nobody sends more than a few words; a connection that does is not ours to serve.
constexpr qsizetype maxRegel = 256;

#ifdef Q_OS_LINUX
constexpr bool abstract = true;
#else
constexpr bool abstract = false;
#endif

} // namespace

Enkel::Enkel(QString naam, QObject* ouder) : QObject(ouder), naam_(std::move(naam)) {}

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
            if (!Overdracht::vanDezeGebruiker(int(s->socketDescriptor()))) {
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
