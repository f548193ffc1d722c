#include "app/startregels.h"

#include <string_view>

std::optional<std::vector<std::string>> regelsVoorLopende(int argc, const char* const* argv) {
    std::vector<std::string> regels;
    bool stil = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view woord = argv[i];
        if (!woord.starts_with("--")) return std::nullopt;
        const std::string_view naam = woord.substr(2);
        if (naam == stilOptie) {
            stil = true;
            continue;
        }
        bool bekend = false;
        for (const ActieOptie& a : actieOpties)
            if (naam == a.naam) {
                regels.emplace_back(a.naam);
                bekend = true;
            }
        if (!bekend) return std::nullopt;
    }
    if (regels.empty() && !stil) regels.emplace_back(heropenRegel);
    return regels;
}
