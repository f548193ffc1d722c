#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <functional>

namespace Hulp {

// Runs the event loop until `klaar` holds or `ms` have passed; returns `klaar()`. The deadline
// is only reached when something is wrong, so it is generous: a loaded machine may be slow.
bool wachtTot(const std::function<bool()>& klaar, int ms = 30'000);
// Runs the event loop for `ms`.
void draai(int ms);
// Number of pixels that differ between two images of the same size (all of them when the sizes differ).
qsizetype verschil(const QImage& a, const QImage& b);

} // namespace Hulp
