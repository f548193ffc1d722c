#pragma once

#include "basis/stuk.h"
#include "platform/schermen.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class Baas;
class Laag;

// The overlays of all screens, one per screen in the order of the screens.
class Lagen {
public:
    Lagen();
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

    // Whether the overlays are shaped to their ink (no compositor runs).
    bool gevormd() const { return gevormd_; }

private:
    void zetGevormd(bool gevormd);
    // Shaped overlays see the pointer only where their ink is: while a tool
    // that draws is chosen, the pointer is held for the overlay under it.
    void volgMuis();

    QList<Laag*> lijst_;
    Stuk gekozen_ = Stuk::wijs;
    bool gevormd_ = false;
    std::optional<bool> gemeld_;
    bool gegrepen_ = false;
    QTimer grijpen_;
    QObject ontvanger_; // for the compositor's signal, gone with the overlays
};
