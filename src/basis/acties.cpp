/*
 * Keeps the action table, built once on first call, and derives the menu rows and each action's
 * tool from it.
 */
#include "basis/acties.h"

#include <algorithm>

const QList<ActieRegel>& actieTabel() {
    // Fields are positional in ActieRegel's order, and shorter rows keep the defaults of the
    // trailing fields. The hot key ids 1 to 9 are each used once.
    static const QList<ActieRegel> tabel = {
        {Doel::wijs, "aanwijzen", "cursorarrow", false, 5, 'W', 13},
        {Doel::pen, "pen", "pencil", false, 2, 'P', 35},
        {Doel::markeer, "markeer", "highlighter", false, 3, 'M', 46},
        {Doel::gum, "gum", "eraser", false, 4, 'E', 14},
        {Doel::kleur, "kleur", "circle.fill", false, 0, 0, 0},
        {Doel::terug, "terug", "arrow.uturn.backward", false, 8, 'Z', 6},
        {Doel::opnieuw, "opnieuw", "arrow.uturn.forward", false, 9, 'Y', 16},
        {Doel::wis, "wis", "trash", false, 0, 0, 0},
        {Doel::gereedschap, "gereedschap", "briefcase", true, 0, 0, 0, 2},
        {Doel::knip, "knip", "scissors", false, 6, 'K', 40},
        {Doel::lasso, "knipVrij", "lasso", false, 7, 'L', 37},
        {Doel::digibord, "digibord", "rectangle.on.rectangle", true, 0, 0, 0, 3},
        {Doel::verberg, "verberg", "xmark", false, 1, 'B', 11},
        {Doel::toon, "toon", nullptr, false, 0, 0, 0, 1},
        {Doel::inloggen, "inloggen", nullptr, false, 0, 0, 0, 4},
        {Doel::metMac, "metMac", nullptr, false, 0, 0, 0, 5},
        {Doel::installeer, "updateKnop", nullptr, false, 0, 0, 0, 6, true},
        {Doel::updateZoek, "updateZoek", nullptr, false, 0, 0, 0, 7},
        {Doel::afsluiten, "afsluiten", nullptr, false, 0, 0, 0, 8, false, "Ctrl+Q"},
    };
    return tabel;
}

QList<ActieRegel> menuRegels() {
    QList<ActieRegel> uit;
    // Rows with menu number 0 are left out of the menu.
    for (const ActieRegel& r : actieTabel())
        if (r.menuNr > 0) uit.append(r);
    // The stable sort keeps table order for equal numbers. The numbers 1 to 8 are each used once,
    // so the menu starts with toon and ends with afsluiten.
    std::stable_sort(uit.begin(), uit.end(),
                     [](const ActieRegel& a, const ActieRegel& b) { return a.menuNr < b.menuNr; });
    return uit;
}

std::optional<Stuk> stukVan(Doel doel) {
    switch (doel) {
    case Doel::wijs:
        return Stuk::wijs;
    case Doel::pen:
        return Stuk::pen;
    case Doel::markeer:
        return Stuk::markeer;
    case Doel::gum:
        return Stuk::gum;
    case Doel::knip:
        return Stuk::knip;
    case Doel::lasso:
        return Stuk::lasso;
    // Rows such as kleur, verberg or the menu-only entries choose no tool.
    default:
        return std::nullopt;
    }
}
