#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// One Brimvel per user and display: a later launch hands what it was asked to
// do to the running one over a local socket and leaves. Only a process of the
// same user is listened to.
class Enkel : public QObject {
    Q_OBJECT
public:
    // `naam`: the socket's name; by default one per user and X display.
    explicit Enkel(QString naam = standaardNaam(), QObject* ouder = nullptr);

    // True when another instance of this user is running; it has then been sent
    // `regels`, one line each (none at all is fine).
    bool meldBijLopende(const QList<QByteArray>& regels);
    // Becomes the running instance: `ontvang` gets every line a later launch
    // sends. False when the name cannot be taken; fout() then says why.
    bool luister(std::function<void(const QByteArray&)> ontvang);
    const QString& fout() const { return fout_; }

    // On Linux a name in the abstract socket namespace, which needs no folder
    // and leaves nothing behind after a crash; elsewhere a socket in the
    // runtime folder, or the temporary folder where there is none.
    static QString standaardNaam();

private:
    void lees(QLocalSocket* s);

    QString naam_;
    QString fout_;
    QLocalServer* server_ = nullptr;
    std::function<void(const QByteArray&)> ontvang_;
    QHash<QLocalSocket*, QByteArray> half_; // lines not yet complete, per connection
};
