#pragma once

#include "basis/stuk.h"

#include <QList>
#include <QRect>
#include <QString>

// What the capture needs from the application's controller.
class KnipBaas {
public:
    virtual ~KnipBaas() = default;
    virtual void kies(Stuk stuk) = 0;
    // Shows an already translated text for a few seconds.
    virtual void meld(const QString& tekst) = 0;
    // Takes those of Brimvel's own floating windows (toolbar, notice) that
    // meet `gebied` (global Qt coordinates) off the screen for the grab, and
    // keeps the overlays as they are on screen until `terugNaOpname`, which
    // puts back what was taken away. Returns where the windows taken away lay.
    virtual QList<QRect> verbergVoorOpname(const QRect& gebied) = 0;
    virtual void terugNaOpname() = 0;
};
