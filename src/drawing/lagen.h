#pragma once

#include "basis/stuk.h"
#include "platform/schermen.h"

#include <QList>
#include <QPoint>

class Baas;
class Laag;

// The overlays of all screens, one per screen in the order of the screens.
class Lagen {
public:
    Lagen() = default;
    Lagen(const Lagen&) = delete;
    Lagen& operator=(const Lagen&) = delete;
    ~Lagen();

    const QList<Laag*>& lijst() const { return lijst_; }

    // One overlay per screen, made anew. Ink stays only on a screen whose frame
    // did not change. New overlays are shown, raised, unless `verborgen`.
    void bouw(const QList<Scherm>& schermen, Baas& baas, bool verborgen);
    bool heeftInkt() const;
    void pasAan(Stuk gekozen);
    // Shows and raises every overlay.
    void toon();
    void verberg();
    // The overlay under `muis` (Qt's global coordinates), or else the first;
    // nullptr without overlays.
    Laag* onder(QPoint muis) const;
    // Deletes every overlay at once.
    void ruimOp();

private:
    QList<Laag*> lijst_;
};
