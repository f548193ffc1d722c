#pragma once

#include "basis/stuk.h"

#include <QString>

// What the capture needs from the application's controller.
class KnipBaas {
public:
    virtual ~KnipBaas() = default;
    virtual void kies(Stuk stuk) = 0;
    // Shows an already translated text for a few seconds.
    virtual void meld(const QString& tekst) = 0;
    // Takes Brimvel's own floating windows (toolbar, notice) off the screen
    // for the grab and brings the overlays, which stay, up to date at once.
    // `terugNaOpname` puts back what was taken away.
    virtual void verbergVoorOpname() = 0;
    virtual void terugNaOpname() = 0;
};
