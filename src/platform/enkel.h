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
// launch hands its lines to (Overdracht). Only a process of the same user is listened to.
class Enkel : public QObject {
    Q_OBJECT
public:
    // `naam`: the socket's name; by default one per user and X display.
    explicit Enkel(QString naam = QString::fromLocal8Bit(Overdracht::standaardNaam()),
                   QObject* ouder = nullptr);

    // True when another instance of this user is running; it has then been sent
    // `regels`, one line each (none at all is fine).
    bool meldBijLopende(const QList<QByteArray>& regels) const;
    // Becomes the running instance: `ontvang` gets every line a later launch
    // sends. False when the name cannot be taken; fout() then says why.
    bool luister(std::function<void(const QByteArray&)> ontvang);
    const QString& fout() const { return fout_; }

private:
    void neem(int fd);
    void lees(Kanaal* k);

    QString naam_;
    QString fout_;
    Luisteraar* luisteraar_ = nullptr;
    std::function<void(const QByteArray&)> ontvang_;
    QHash<Kanaal*, QByteArray> half_; // lines not yet complete, per connection
};
