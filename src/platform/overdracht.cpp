#include "platform/overdracht.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int zonderSignaal = MSG_NOSIGNAL; // a Brimvel that hangs up must not end this launch

// Closes the socket however the hand-over ends.
struct Aansluiting {
    int fd;
    ~Aansluiting() {
        if (fd >= 0) ::close(fd);
    }
};

bool stuur(int fd, const std::string& data) {
    std::size_t gedaan = 0;
    while (gedaan < data.size()) {
        const ssize_t n = ::send(fd, data.data() + gedaan, data.size() - gedaan, zonderSignaal);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        gedaan += std::size_t(n);
    }
    return true;
}

bool meldBij(const std::optional<Overdracht::Adres>& waar, const std::vector<std::string>& regels);

} // namespace

namespace Overdracht {

std::optional<Adres> adres(std::string_view naam, bool abstract) {
    Adres a;
    a.adres.sun_family = AF_UNIX;
    const std::size_t begin = abstract ? 1 : 0;
    if (naam.empty() || begin + naam.size() >= sizeof(a.adres.sun_path)) return std::nullopt;
    std::memcpy(a.adres.sun_path + begin, naam.data(), naam.size());
    a.lengte = socklen_t(offsetof(sockaddr_un, sun_path) + begin + naam.size());
    return a;
}

std::string standaardNaam() {
    const char* d = std::getenv("DISPLAY");
    std::string scherm = d && *d ? d : "0";
    for (char& c : scherm) {
        const bool houd =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
        if (!houd) c = '_';
    }
    return "brimvel-" + std::to_string(geteuid()) + "-" + scherm + ".sock";
}

bool vanDezeGebruiker(int fd) {
    // An abstract name has no file and so no permissions: anyone could connect or take the name first.
    ucred wie{};
    socklen_t lengte = sizeof(wie);
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &wie, &lengte) == 0 && wie.uid == geteuid();
}

std::string bestandNaam() {
    const char* map = std::getenv("XDG_RUNTIME_DIR");
    if (!map || map[0] != '/') return {};
    const std::string naam = standaardNaam();
    // Without the user id: the folder is the user's own already.
    return std::string(map) + "/brimvel-" + naam.substr(naam.find('-', 8) + 1);
}

Houder houder(const std::string& naam) {
    const std::optional<Adres> waar = adres(naam, true);
    if (!waar) return Houder::niemand;
    const Aansluiting s{::socket(AF_UNIX, SOCK_STREAM, 0)};
    if (s.fd < 0) return Houder::niemand;
    const timeval wacht{1, 0};
    setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &wacht, sizeof(wacht));
    if (::connect(s.fd, waar->sa(), waar->lengte) != 0)
        return errno == EAGAIN ? Houder::ander : Houder::niemand;
    return vanDezeGebruiker(s.fd) ? Houder::wij : Houder::ander;
}

bool meldBijLopende(const std::string& naam, const std::vector<std::string>& regels,
                    const std::string& bestand) {
    const bool gemeld = meldBij(adres(naam, true), regels);
    return gemeld || (!bestand.empty() && meldBij(adres(bestand, false), regels));
}

} // namespace Overdracht

namespace {

bool meldBij(const std::optional<Overdracht::Adres>& waar, const std::vector<std::string>& regels) {
    if (!waar) return false;

    const Aansluiting s{::socket(AF_UNIX, SOCK_STREAM, 0)};
    if (s.fd < 0) return false;
    // A Brimvel that hangs does not hold this launch up for long: connecting waits while its
    // queue of callers is full, sending while its buffer is.
    const timeval wacht{1, 0};
    setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &wacht, sizeof(wacht));
    if (::connect(s.fd, waar->sa(), waar->lengte) != 0) return false;
    // A process of someone else holding the name is not a running Brimvel of ours.
    if (!Overdracht::vanDezeGebruiker(s.fd)) return false;
    std::string alles;
    for (const std::string& r : regels)
        alles += r + '\n';
    // Once connected, the running Brimvel has been reached: what it reads after this launch has
    // gone still reaches it, and a failed send changes nothing about who runs.
    stuur(s.fd, alles);
    return true;
}

} // namespace
