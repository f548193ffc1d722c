#pragma once

// Everything the teacher can start from the toolbar, the menu or with a hot key.
enum class Doel {
    wijs,
    pen,
    markeer,
    gum,
    kleur,
    terug,
    opnieuw,
    wis,
    gereedschap,
    knip,
    lasso,
    digibord,
    verberg,
    toon,
    inloggen,
    metMac,
    installeer,
    updateZoek,
    afsluiten
};
