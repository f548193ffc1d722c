#pragma once

#include "basis/stuk.h"
#include "platform/schermen.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class Baas;
class Geschiedenis;
class Laag;
class Tekenvlak;

// The overlays of all screens, one per screen in the order of the screens.
class Lagen {
public:
    Lagen();
    Lagen(const Lagen&) = delete;
    Lagen& operator=(const Lagen&) = delete;
    ~Lagen();

    const QList<Laag*>& lijst() const { return lijst_; }

    // One overlay per screen. A screen whose frame and scale stayed keeps its
    // overlay as it is; one whose scale changed gets a new overlay with its
    // ink. The ink of a screen that went away is kept, and given back when a
    // screen of the same name and frame comes (a projector's loose cable).
    // New overlays are shown, raised, unless `verborgen`. The steps of
    // `geschiedenis` follow the ink to its new surface.
    void bouw(const QList<Scherm>& schermen, Baas& baas, bool verborgen,
              Geschiedenis* geschiedenis = nullptr);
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

    // The ink kept of screens that went away, oldest first.
    struct Weg {
        QString naam;
        QRectF frame;
        Tekenvlak* vlak;
    };
    const QList<Weg>& weg() const { return weg_; }
    // At most this many screens' ink is kept; the oldest goes first.
    static constexpr int maxWeg = 4;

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
    QList<Weg> weg_;
};
