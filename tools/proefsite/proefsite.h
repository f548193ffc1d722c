#pragma once

#include "instellingen.h"
#include "inzending.h"
#include "sessies.h"

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace proefsite {

class ProefServer;

// A stand-in for the learning website on loopback: its pages, the phone and form logins with
// real cookie sessions, the JSON interface of the application, and a few fixed replies under
// /proef/ for tests. Everything it holds lives in memory and is gone when it stops.
class Proefsite {
public:
    explicit Proefsite(Instellingen instellingen);
    ~Proefsite();

    // Binds to 127.0.0.1 on `poort` (0: a free port) and returns the port, or -1 when that fails.
    // Connections queue from here on, so the origin may be handed out before luister() runs.
    int bind(int poort = 0);
    // Serves until stop(); false when it could not serve at all.
    bool luister();
    // Safe from any thread, also before luister().
    void stop();

    // Serves the files of folder `map` under /downloads/ (the update manifest brimvel.json and
    // the archives it names), read afresh on every request. Before luister().
    void downloads(const std::string& map);

    // The most a class keeps; older items drop off, so a long run does not grow without bound.
    static constexpr std::size_t maxPerKlas = 100;

private:
    void paginaRoutes();
    void loginRoutes();
    void apiRoutes();
    void proefRoutes();

    // The id of the request's session when the cookie names one we know, else empty.
    std::string sessie(const httplib::Request& req) const;
    // The teacher of the request's session, or nullptr.
    const Leerkracht* leerkracht(const httplib::Request& req) const;
    std::string wieTekst(const httplib::Request& req) const;

    void tv(const httplib::Request& req, httplib::Response& res);
    void telefoon(const httplib::Request& req, httplib::Response& res);
    void keurGoed(const httplib::Request& req, httplib::Response& res);
    void loginFormulier(const httplib::Request& req, httplib::Response& res);
    void logIn(const httplib::Request& req, httplib::Response& res);
    void klasPagina(const httplib::Request& req, httplib::Response& res);
    void klasJson(const httplib::Request& req, httplib::Response& res);
    void apiLezen(const httplib::Request& req, httplib::Response& res);
    void apiSturen(const httplib::Request& req, httplib::Response& res);
    void echo(const httplib::Request& req, httplib::Response& res);
    void tellersJson(httplib::Response& res);

    const Instellingen instellingen;
    Sessies sessies;
    std::unique_ptr<ProefServer> server;

    std::mutex slot;                                          // guards the two maps below and robotsNaar
    std::map<std::string, std::deque<Inzending>> inzendingen; // class id -> items, oldest first
    std::map<std::string, long long> tellers;                 // path -> requests
    std::atomic<int> robotsStatus{200};  // how /robots.txt answers; anything else than 200 with no body
    std::string robotsNaar;              // where a redirect of /robots.txt points; guarded by `slot`
    std::atomic<long long> wegvallen{0}; // sends still to be stored and then dropped without a reply
    std::deque<std::string> sleutels;    // idempotency keys of the latest sends stored; guarded by `slot`
};

} // namespace proefsite
