#include "drawing/geschiedenis.h"

#include "drawing/tekenvlak.h"

void Geschiedenis::onthoud(const Stap& stap) {
    terug_.append(stap);
    opnieuw_.clear();
}

bool Geschiedenis::maakOngedaan() {
    if (terug_.isEmpty()) return false;
    Stap stap = terug_.takeLast();
    pasToe(stap, true);
    opnieuw_.append(stap);
    return true;
}

bool Geschiedenis::doeOpnieuw() {
    if (opnieuw_.isEmpty()) return false;
    Stap stap = opnieuw_.takeLast();
    pasToe(stap, false);
    terug_.append(stap);
    return true;
}

void Geschiedenis::leeg() {
    terug_.clear();
    opnieuw_.clear();
}

void Geschiedenis::pasToe(const Stap& stap, bool omgekeerd) {
    if (!stap.vlak) return;
    const bool erbij = (stap.soort == Stap::Soort::erbij) != omgekeerd;
    // Added strokes go on top, wherever they stood before.
    if (erbij)
        stap.vlak->voegToe(stap.strepen);
    else
        stap.vlak->haalWeg(stap.strepen);
}
