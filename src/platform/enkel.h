#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// One Brimvel per user and display: a second launch hands itself to the
// running one over a local socket and leaves.
class Enkel : public QObject {
    Q_OBJECT
public:
    // `naam`: the socket's path; by default one per user and X display in the runtime folder.
    explicit Enkel(QString naam = standaardNaam(), QObject* ouder = nullptr);

    // True when another instance is running and has been told to open again.
    bool meldBijLopende();
    // Becomes the running instance: `heropen` runs whenever another launch reports.
    bool luister(std::function<void()> heropen);

    static QString standaardNaam();

private:
    QString naam_;
    QLocalServer* server_ = nullptr;
};
