#pragma once

#include "basis/acties.h"
#include "basis/stuk.h"

#include <QColor>

// What the toolbar and the hot keys need from the application's controller:
// the state they show and the operations they start.
class Bediening {
public:
    virtual ~Bediening() = default;

    virtual Stuk gekozen() const = 0;
    virtual QColor penKleur() const = 0;
    virtual bool kanTerug() const = 0;
    virtual bool kanOpnieuw() const = 0;
    virtual bool heeftInkt() const = 0;
    virtual bool verborgen() const = 0;

    virtual void kies(Stuk stuk) = 0;
    virtual void volgendeKleur() = 0;
    virtual void maakOngedaan() = 0;
    virtual void doeOpnieuw() = 0;
    virtual void wisAlles() = 0;
    virtual void zetVerborgen(bool verborgen) = 0;
};

// Runs the action of a row of the action table on `baas`. False for the rows
// that start something outside the drawing state (the website, the board, the
// updater, opening at login, quitting).
bool voerUit(Bediening& baas, Doel doel);
