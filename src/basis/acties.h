#pragma once

#include "basis/doel.h"
#include "basis/stuk.h"

#include <QList>
#include <optional>

// One row of the action table that the toolbar, the menu and the hot keys read.
struct ActieRegel {
    Doel doel;
    const char* tekst;    // text key of its word
    const char* symbool;  // toolbar icon; nullptr: not on the toolbar
    bool scheidingErvoor; // on the toolbar, a separator before it
    quint32 sneltoets;    // id of its hot key, Control+Alt+letter; 0: none
    char letter;          // the hot key's letter, as on a US keyboard
    int macToetsCode;     // macOS only: the same key's place code on a Mac keyboard
    int menuNr = 0;       // place in the menu, from 1; 0: not in the menu
    bool menuScheidingErvoor = false;
    const char* menuToets = nullptr; // the menu entry's own shortcut, as QKeySequence reads it
};

// In toolbar order; rows without an icon come last.
const QList<ActieRegel>& actieTabel();
// The rows of the menu, in menu order.
QList<ActieRegel> menuRegels();

// The tool a row chooses, if it chooses one.
std::optional<Stuk> stukVan(Doel doel);
