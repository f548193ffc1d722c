#include "hulp.h"

#include <gtest/gtest.h>

#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace proefsite::test;

namespace {

// Sends raw bytes on a fresh connection and returns what comes back: up to ten seconds for the
// first bytes, then until the server closes or falls silent (it may keep the connection open).
std::string rauw(int poort, const std::string& bytes) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_port = htons(static_cast<uint16_t>(poort));
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wacht{10, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wacht, sizeof wacht);
    std::string antwoord;
    if (::connect(sock, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0) {
        // The server may stop reading half-way and close; that is fine.
        for (std::size_t af = 0; af < bytes.size();) {
            const ssize_t n = ::send(sock, bytes.data() + af, bytes.size() - af, MSG_NOSIGNAL);
            if (n <= 0) break;
            af += static_cast<std::size_t>(n);
        }
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(sock, buffer, sizeof buffer, 0)) > 0) {
            antwoord.append(buffer, static_cast<std::size_t>(n));
            timeval stil{0, 300'000};
            ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &stil, sizeof stil);
        }
    }
    ::close(sock);
    return antwoord;
}

} // namespace

TEST(Robustness, BrokenRequestsLeaveTheSiteRunning) {
    DraaiendeSite s;
    const std::string cookie = inloggenMetFormulier(s);
    const std::string api =
        "POST /api/leerkracht/extensie HTTP/1.1\r\nHost: x\r\nx-zarpim-balk: 1\r\nCookie: " + cookie + "\r\n";
    struct Geval {
        std::string naam, bytes, status; // status: how the reply starts, empty when anything goes
    };
    const Geval gevallen[] = {
        {"onzin", "DIT IS GEEN HTTP\r\n\r\n", "HTTP/1.1 400"},
        {"binair", std::string("\x00\xFF\x13\x37\r\n\r\n", 8), "HTTP/1.1 400"},
        {"lege regel", "\r\n\r\n", ""},
        {"alleen begin", "GET /tv HT", ""},
        {"lange url", "GET /" + std::string(200000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", ""},
        {"onbekende methode", "BREW /tv HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400"},
        {"lengte geen getal", api + "Content-Length: abc\r\n\r\n{}", ""},
        {"lengte negatief", api + "Content-Length: -5\r\n\r\n{}", ""},
        {"lengte enorm", api + "Content-Length: 99999999999999999999999\r\n\r\n{}", ""},
        {"te groot", api + "Content-Length: 3000000\r\n\r\n" + std::string(3000000, '{'), "HTTP/1.1 413"},
        {"te groot in stukken",
         api + "Transfer-Encoding: chunked\r\n\r\n" +
             [] {
                 std::string stukken;
                 for (int i = 0; i < 40; ++i)
                     stukken += "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
                 return stukken + "0\r\n\r\n";
             }(),
         "HTTP/1.1 411"},
        {"kapotte stukken", api + "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n", ""},
        {"diepe json", api + "Content-Length: 200000\r\n\r\n" + std::string(200000, '['), "HTTP/1.1 400"},
        {"rare cookies",
         "GET /api/leerkracht/extensie HTTP/1.1\r\nHost: x\r\nx-zarpim-balk: 1\r\n"
         "Cookie: ;;;==; proefsessie; proefsessie=\xFF\xFE; =\r\n\r\n",
         "HTTP/1.1 200"},
    };
    // All at once: several of them hold a connection until the server's read time-out.
    std::vector<std::future<std::string>> antwoorden;
    for (const Geval& g : gevallen)
        antwoorden.push_back(std::async(std::launch::async, rauw, s.poort, g.bytes));
    for (std::size_t i = 0; i < std::size(gevallen); ++i) {
        const std::string antwoord = antwoorden[i].get();
        const std::string& status = gevallen[i].status;
        if (!status.empty()) {
            EXPECT_EQ(antwoord.substr(0, status.size()), status)
                << gevallen[i].naam << ": " << antwoord.substr(0, 200);
        }
    }
    auto volgende = s.client().Get("/robots.txt");
    ASSERT_TRUE(volgende);
    EXPECT_EQ(volgende->status, 200);
    // The logged-in session survived all of it.
    auto res = s.client().Get("/api/leerkracht/extensie", balk(cookie));
    EXPECT_EQ(jsonObject(res).value("ingelogd"), true);
}

TEST(Robustness, StopBeforeItListens) {
    proefsite::Proefsite site(proefInstellingen());
    ASSERT_GT(site.bind(0), 0);
    site.stop();
    EXPECT_TRUE(site.luister()); // returns at once instead of serving forever
}
