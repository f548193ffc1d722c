/*
 * Hands font requests on to the shared system-font helper unchanged.
 */
#include "controls/stijl.h"

#include "basis/letter.h"

namespace Stijl {

QFont letter(qreal punten, QFont::Weight gewicht, const QPaintDevice* apparaat) {
    return Letter::systeem(punten, gewicht, apparaat);
}

} // namespace Stijl
