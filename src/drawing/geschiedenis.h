#pragma once

#include "drawing/stap.h"

#include <QList>

// The undo history of all screens together: steps that can be taken back
// (`terug`, newest last) and steps that were taken back and can be redone
// (`opnieuw`, most recently undone last).
class Geschiedenis {
public:
    const QList<Stap>& terug() const { return terug_; }
    const QList<Stap>& opnieuw() const { return opnieuw_; }

    // A new change: it can be undone, and nothing undone can be redone any more.
    void onthoud(const Stap& stap);
    // False when there was nothing to undo or redo.
    bool maakOngedaan();
    bool doeOpnieuw();
    // Forgets every step, and the kept images of the clears among them.
    void leeg();
    // The steps of surface `van` now belong to `naar`, which took over its ink.
    void verhuis(const Tekenvlak* van, Tekenvlak* naar);
    // Drops the steps whose surface is gone.
    void ruimOp();

    // Applies a step to its surface, or takes it back.
    static void pasToe(const Stap& stap, bool omgekeerd);

private:
    // A step leaves the history for good: an image kept for it goes too.
    static void laatGaan(const Stap& stap);

    QList<Stap> terug_;
    QList<Stap> opnieuw_;
};
