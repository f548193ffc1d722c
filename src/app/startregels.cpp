/*
 * Turns the launch arguments into lines for a running Brimvel, or nothing once any argument is not
 * a known double-dash option.
 */
#include "app/startregels.h"

#include <algorithm>
#include <iterator>
#include <string_view>

std::optional<std::vector<std::string>> regelsVoorLopende(int argc, const char* const* argv) {
    std::vector<std::string> regels;
    bool stil = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view woord = argv[i];
        // A single-dash or bare word gives up at once.
        if (!woord.starts_with("--")) return std::nullopt;
        const std::string_view naam = woord.substr(2);
        if (naam == stilOptie) {
            stil = true;
            continue;
        }
        const auto optie = std::find_if(std::begin(actieOpties), std::end(actieOpties),
                                        [naam](const ActieOptie& a) { return naam == a.naam; });
        if (optie == std::end(actieOpties)) return std::nullopt;
        regels.emplace_back(optie->naam);
    }
    // No arguments give {"heropen"}; "--stil" alone gives an empty list; "--stil --pen" gives
    // {"pen"}.
    if (regels.empty() && !stil) regels.emplace_back(heropenRegel);
    return regels;
}
