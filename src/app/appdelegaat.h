#pragma once

#include "basis/acties.h"

#include <QByteArray>
#include <QList>

// What the process does once its event loop runs, and when it is opened again.
class AppDelegaat {
public:
    // `acties`: what the command line asked for, done once everything runs.
    void klaarMetStarten(const QList<Doel>& acties = {});
    void heropen();
    // A line from a later launch ("heropen" or an action); lines that come
    // before the start has finished wait for it.
    void ontvang(const QByteArray& regel);

private:
    bool gestart_ = false;
    QList<QByteArray> wachtend_;
};
