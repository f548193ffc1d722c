#pragma once

#include "drawing/baas.h"
#include "drawing/tekenvlak.h"

#include <QWidget>

// The transparent window over one screen, holding that screen's drawing
// surface. It floats above ordinary windows on every desktop, lets clicks
// through while pointing, and takes the keyboard only for the selection tools.
class Laag : public QWidget {
    Q_OBJECT
public:
    // `hoofdHoogte`: the primary screen's height, to place the window in Qt's coordinates.
    Laag(const Scherm& scherm, Baas& baas, qreal hoofdHoogte);

    Tekenvlak* vlak() const { return vlak_; }
    const Scherm& scherm() const { return scherm_; }
    // The same screen, read again after a change of the screens: the window
    // follows where Qt now places it, ink and all staying.
    void zetScherm(const Scherm& scherm, qreal hoofdHoogte);
    // Hands the surface over to the caller; the overlay goes without it.
    Tekenvlak* geefVlak();

    // Follows the chosen tool: click-through, focus, background, cursor.
    void pasAan(Stuk gekozen);

private:
    Scherm scherm_;
    Tekenvlak* vlak_;
};
