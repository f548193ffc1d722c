#pragma once

#include "platform/overdracht.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class Kanaal;
class Luisteraar;

// One Brimvel per user and display, seen from the running one: it listens on the socket a later
// launch hands its lines to (Overdracht). Only a process of the same user is listened to. When
// another user holds the abstract name, it listens on a socket file in the runtime folder instead.
class Enkel : public QObject {
    Q_OBJECT
public:
    // `naam`: the socket's abstract name; by default one per user and X display. `bestand`: the
    // socket file to fall back on; empty: none.
    explicit Enkel(QString naam = QString::fromLocal8Bit(Overdracht::standaardNaam()),
                   QString bestand = QString::fromLocal8Bit(Overdracht::bestandNaam()),
                   QObject* ouder = nullptr);

    // True when another instance of this user is running; it has then been sent
    // `regels`, one line each (none at all is fine).
    bool meldBijLopende(const QList<QByteArray>& regels) const;
    // Becomes the running instance: `ontvang` gets every line a later launch
    // sends. False when the name cannot be taken; fout() then says why.
    bool luister(std::function<void(const QByteArray&)> ontvang);
    const QString& fout() const { return fout_; }
    // The socket file listened on because another user holds the name; empty otherwise.
    const QString& uitwijk() const { return uitwijk_; }

private:
    void neem(int fd);
    void lees(Kanaal* k);

    bool luisterOpBestand();

    QString naam_;
    QString bestand_;
    QString fout_;
    QString uitwijk_;
    Luisteraar* luisteraar_ = nullptr;
    std::function<void(const QByteArray&)> ontvang_;
    QHash<Kanaal*, QByteArray> half_; // lines not yet complete, per connection
};
