#pragma once

#include "basis/doel.h"

#include <optional>
#include <string>
#include <vector>

// The command line as the program reads it before it knows whether a Brimvel runs already,
// without Qt. The application reads it in full (opdrachtregel.h).

// The options that do what a hot key or a toolbar button does, one per action: the usage text,
// the desktop entry's actions and the notice about keys held elsewhere name them from here. Their
// names are also the lines a later launch sends the running Brimvel.
struct ActieOptie {
    const char* naam;
    Doel doel;
    const char* uitleg;
};
inline constexpr ActieOptie actieOpties[] = {
    {"toggle", Doel::verberg, "Hide or show the toolbar and the drawings."},
    {"point", Doel::wijs, "Choose Point: the mouse works the programs underneath again."},
    {"pen", Doel::pen, "Choose the pen; point again when the pen is chosen."},
    {"highlighter", Doel::markeer, "Choose the highlighter."},
    {"eraser", Doel::gum, "Choose the eraser."},
    {"colour", Doel::kleur, "Take the next ink colour."},
    {"undo", Doel::terug, "Undo the last drawing step."},
    {"redo", Doel::opnieuw, "Redo the last undone step."},
    {"clear", Doel::wis, "Clear the drawings of every screen."},
    {"clip", Doel::knip, "Clip a box of the screen."},
    {"clip-freehand", Doel::lasso, "Clip a freehand outline of the screen."},
};
// The option that starts hidden, and the line of a plain launch, which brings everything back.
inline constexpr const char* stilOptie = "stil";
inline constexpr const char* heropenRegel = "heropen";

// The lines this launch sends a running Brimvel, for a command line of nothing but "--stil" and
// action options, exactly as the application's reader makes them. Nothing for any other command
// line (help, version, mistakes, other spellings): the application reads that itself, and hands
// it over too where it has to.
std::optional<std::vector<std::string>> regelsVoorLopende(int argc, const char* const* argv);
