#pragma once

#include "basis/acties.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// What the process does once the application object exists, and when it is opened again.
class AppDelegaat {
public:
    // The start, in its order: the updater, the toolbar, and once the toolbar is on screen the
    // rest. `acties`: what the command line asked for, done once everything runs. False when
    // the updater installs a version left ready instead: then nothing starts and Brimvel ends.
    bool start(const QList<Doel>& acties = {});
    void heropen();
    // A line from a later launch ("heropen" or an action); lines that come
    // before the start has finished wait for it, in the order they came.
    void ontvang(const QByteArray& regel);

private:
    void startVerder(const QList<Doel>& acties);

    bool gestart_ = false;
    QStringList bijStart_; // notices of the updater before the start-up notice
    QList<QByteArray> wachtend_;
};
