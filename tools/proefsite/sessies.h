#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace proefsite {

// Browser sessions in memory, keyed by a random id the browser keeps in a cookie. A session may
// carry a phone-login code (shown on /tv) and, once logged in, the login name of its teacher.
// The server answers on a thread pool, so every member locks.
class Sessies {
public:
    std::string nieuw();
    bool bestaat(const std::string& id) const;
    // The login name of the teacher of this session, or nothing when it is not logged in.
    std::optional<std::string> leerkracht(const std::string& id) const;

    // A fresh phone-login code for this session; a code shown earlier stops working.
    std::string nieuweCode(const std::string& id);
    bool codeBestaat(const std::string& code) const;
    // Every code shown and not yet approved, in no particular order.
    std::vector<std::string> openCodes() const;
    // Logs the session that shows `code` in; a code works once. False when the code is unknown.
    bool keurGoed(const std::string& code, const std::string& leerkracht);
    // Logs in under a new id (so an id known before the login is worth nothing after it) and
    // forgets the old session; returns the new id.
    std::string logIn(const std::string& oudId, const std::string& leerkracht);

    // Forgets every session, as a website does that ends its logins.
    void vergeetAlles();

private:
    struct Sessie {
        std::optional<std::string> leerkracht;
        std::string code;
    };

    mutable std::mutex slot;
    std::map<std::string, Sessie> sessies;
    std::map<std::string, std::string> codes; // code -> session id
};

// The session id in a Cookie header, or an empty text when there is none.
std::string sessieUitCookie(const std::string& cookieKop);

inline constexpr const char* sessieCookie = "proefsessie";

} // namespace proefsite
