/*
 * Keeps browser sessions and their one-time phone-login codes in two maps under one mutex, and
 * reads the session id back out of a Cookie header. A session starts with nieuw(). nieuweCode()
 * gives it a code that replaces any earlier one and records it in a code-to-id map. keurGoed()
 * attaches a teacher by code and retires that code, while logIn() moves the teacher onto a fresh
 * id. Random ids and codes are drawn before the lock is taken.
 */
#include "sessies.h"

#include <QRandomGenerator>

namespace proefsite {

namespace {

// Each of the `lengte` characters is drawn independently from the system random generator, so 32
// hex characters give an id of 128 random bits.
std::string willekeurig(const char* alfabet, std::size_t lengte) {
    const std::string tekens(alfabet);
    std::string uit;
    for (std::size_t i = 0; i < lengte; ++i)
        uit += tekens[QRandomGenerator::system()->bounded(static_cast<quint32>(tekens.size()))];
    return uit;
}

} // namespace

std::string Sessies::nieuw() {
    std::string id = willekeurig("0123456789abcdef", 32);
    std::lock_guard lock(slot);
    sessies[id] = Sessie{};
    return id;
}

bool Sessies::bestaat(const std::string& id) const {
    std::lock_guard lock(slot);
    return sessies.contains(id);
}

std::optional<std::string> Sessies::leerkracht(const std::string& id) const {
    std::lock_guard lock(slot);
    const auto it = sessies.find(id);
    return it == sessies.end() ? std::nullopt : it->second.leerkracht;
}

std::string Sessies::nieuweCode(const std::string& id) {
    // No 0/O or 1/I, so the code reads well from across the classroom.
    std::string code = willekeurig("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 6);
    std::lock_guard lock(slot);
    // operator[] also creates the session when the id is unknown.
    Sessie& s = sessies[id];
    // Dropping the previous code first makes only the newest code lead to this session.
    codes.erase(s.code);
    // Redrawing on a clash keeps each code pointing at exactly one session.
    while (codes.contains(code))
        code = willekeurig("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 6);
    s.code = code;
    codes[code] = id;
    return code;
}

bool Sessies::codeBestaat(const std::string& code) const {
    std::lock_guard lock(slot);
    return codes.contains(code);
}

std::vector<std::string> Sessies::openCodes() const {
    std::lock_guard lock(slot);
    std::vector<std::string> uit;
    for (const auto& [code, id] : codes)
        uit.push_back(code);
    return uit;
}

bool Sessies::keurGoed(const std::string& code, const std::string& leerkracht) {
    std::lock_guard lock(slot);
    const auto it = codes.find(code);
    if (it == codes.end()) return false;
    Sessie& s = sessies[it->second];
    s.leerkracht = leerkracht;
    s.code.clear();
    codes.erase(it);
    return true;
}

void Sessies::vergeetAlles() {
    std::lock_guard lock(slot);
    sessies.clear();
    codes.clear();
}

std::string Sessies::logIn(const std::string& oudId, const std::string& leerkracht) {
    std::string id = willekeurig("0123456789abcdef", 32);
    std::lock_guard lock(slot);
    if (const auto oud = sessies.find(oudId); oud != sessies.end()) {
        // The old session's code goes too, so approving a code shown earlier cannot revive it.
        codes.erase(oud->second.code);
        sessies.erase(oud);
    }
    sessies[id] = Sessie{leerkracht, {}};
    return id;
}

// Example: "a=1; proefsessie=abc def" splits on ';', skips leading spaces, matches "proefsessie="
// and returns "abc", cut at the first space; the first matching pair wins.
std::string sessieUitCookie(const std::string& cookieKop) {
    const std::string naam = std::string(sessieCookie) + "=";
    std::size_t begin = 0;
    while (begin < cookieKop.size()) {
        std::size_t eind = cookieKop.find(';', begin);
        if (eind == std::string::npos) eind = cookieKop.size();
        std::string deel = cookieKop.substr(begin, eind - begin);
        const std::size_t eerste = deel.find_first_not_of(' ');
        if (eerste != std::string::npos && deel.compare(eerste, naam.size(), naam) == 0) {
            deel = deel.substr(eerste + naam.size());
            return deel.substr(0, deel.find(' '));
        }
        begin = eind + 1;
    }
    return {};
}

} // namespace proefsite
