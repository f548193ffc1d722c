#pragma once

#include "basis/stuk.h"
#include "drawing/stap.h"
#include "platform/schermen.h"

#include <QColor>
#include <QList>
#include <QPointF>

// What a drawing surface needs from the application's controller.
class Baas {
public:
    virtual ~Baas() = default;
    virtual Stuk gekozen() const = 0;
    virtual QColor penKleur() const = 0;
    virtual void kies(Stuk stuk) = 0;
    virtual void onthoud(const Stap& stap) = 0;
    // A finished selection: the outline in global points, and its screen.
    virtual void knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) = 0;
};
