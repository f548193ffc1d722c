#pragma once

#include "drawing/streep.h"

#include <QPointer>

class Tekenvlak;

// One recorded change of the ink on one screen: these strokes were added to
// (`erbij`) or removed from (`eraf`) this surface. The surface is watched, not
// owned: when the screens change, the surfaces go and the history is emptied.
struct Stap {
    enum class Soort { erbij, eraf };
    Soort soort;
    QPointer<Tekenvlak> vlak;
    Strepen strepen;
};
