#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

namespace proefsite {

struct Klas {
    std::string id;
    std::string naam;
};

struct Leerkracht {
    std::string naam;       // shown on the pages
    std::string login;      // what the teacher types in the login form
    std::string wachtwoord; // test data of a loopback-only stand-in
    std::vector<Klas> klassen;
    std::string open; // id of the class to preselect; empty when none

    const Klas* klas(const std::string& id) const;
};

struct Instellingen {
    std::vector<Leerkracht> leerkrachten;

    const Leerkracht* leerkracht(const std::string& login) const;
    // The class with this id, whoever owns it.
    const Klas* klas(const std::string& id) const;
};

// Reads and checks the site's JSON configuration; on failure returns nothing and says why in `fout`.
std::optional<Instellingen> leesInstellingen(const QByteArray& json, std::string& fout);
std::optional<Instellingen> laadInstellingen(const std::string& pad, std::string& fout);

} // namespace proefsite
