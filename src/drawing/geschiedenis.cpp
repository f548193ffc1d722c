/*
 * Moves steps between the undo list and the redo list, applying each one to its surface on the
 * way. Whenever a step leaves both lists for good, laatGaan tells the shared image store to drop
 * the image kept for a clear.
 */
#include "drawing/geschiedenis.h"

#include "drawing/bewaard.h"
#include "drawing/tekenvlak.h"

void Geschiedenis::onthoud(const Stap& stap) {
    terug_.append(stap);
    // exchange empties opnieuw_ before laatGaan runs, so each dropped step is released exactly
    // once.
    for (const Stap& s : std::exchange(opnieuw_, {}))
        laatGaan(s);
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
    for (const Stap& s : std::exchange(terug_, {}))
        laatGaan(s);
    for (const Stap& s : std::exchange(opnieuw_, {}))
        laatGaan(s);
}

void Geschiedenis::verhuis(const Tekenvlak* van, Tekenvlak* naar) {
    for (QList<Stap>* lijst : {&terug_, &opnieuw_})
        for (Stap& s : *lijst)
            if (s.vlak == van) s.vlak = naar;
}

void Geschiedenis::ruimOp() {
    // A null surface pointer marks a step whose surface is gone; such steps are removed without
    // passing through laatGaan.
    const auto weg = [](const Stap& s) { return !s.vlak; };
    terug_.removeIf(weg);
    opnieuw_.removeIf(weg);
}

void Geschiedenis::laatGaan(const Stap& stap) {
    // Only a clear's image is kept, under the strokes the clear took.
    if (stap.vlak && stap.soort == Stap::Soort::eraf)
        Bewaarde::gedeeld().vergeet(stap.vlak.data(), stap.strepen);
}

void Geschiedenis::pasToe(const Stap& stap, bool omgekeerd) {
    if (!stap.vlak) return;
    // Strokes are added when an erbij step is applied forward, or when any other kind is taken
    // back; for example, undoing an eraf step gives true, so its strokes return.
    const bool erbij = (stap.soort == Stap::Soort::erbij) != omgekeerd;
    // Added strokes go on top, wherever they stood before.
    if (erbij)
        stap.vlak->voegToe(stap.strepen);
    else
        stap.vlak->haalWeg(stap.strepen);
}
