/*
 * Carries out one target on the controller. A target that names a tool chooses that tool, and each
 * other handled target calls one controller action. It returns true when handled and false for any
 * other target.
 */
#include "controls/bediening.h"

bool voerUit(Bediening& baas, Doel doel) {
    if (const auto stuk = stukVan(doel)) {
        baas.kies(*stuk);
        return true;
    }
    switch (doel) {
    case Doel::kleur:
        baas.volgendeKleur();
        return true;
    case Doel::terug:
        baas.maakOngedaan();
        return true;
    case Doel::opnieuw:
        baas.doeOpnieuw();
        return true;
    case Doel::wis:
        baas.wisAlles();
        return true;
    // Hiding turns around: hidden, the same key shows everything again.
    case Doel::verberg:
        baas.zetVerborgen(!baas.verborgen());
        return true;
    case Doel::toon:
        baas.zetVerborgen(false);
        return true;
    default:
        return false;
    }
}
