#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <functional>

namespace Hulp {

// Runs the event loop until `klaar` holds or `ms` have passed; returns `klaar()`. The deadline
// is only reached when something is wrong, so it is generous: a loaded machine may be slow.
bool wachtTot(const std::function<bool()>& klaar, int ms = 30'000);
// Runs the event loop for `ms`.
void draai(int ms);
// The processes `pid` started, and those they started, as they stand now.
QList<qint64> nakomelingen(qint64 pid);
// Runs the event loop until none of these processes lives any more (one that has ended but
// was not reaped counts as gone). A test waits for them before its home goes: a web process
// still closing its profile would otherwise write into a removed folder and make it anew.
bool wachtTotWeg(const QList<qint64>& pids, int ms = 30'000);

// Number of pixels that differ between two images of the same size (all of them when the sizes differ).
qsizetype verschil(const QImage& a, const QImage& b);

} // namespace Hulp
