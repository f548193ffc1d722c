#pragma once

#include <QStringView>

namespace Versies {

// Whether version text `a` is newer than `b`. Both are dotted decimal numbers;
// empty pieces are dropped, a piece that is not a whole 64-bit integer counts
// as 0, and a missing position counts as 0 (so 1.2 and 1.2.0 are equal).
bool nieuwer(QStringView a, QStringView b);

} // namespace Versies
