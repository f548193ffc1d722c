#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

// The socket between a later launch and the running Brimvel, seen from the launch: a plain socket
// that needs no application object, no event loop and no Qt, so a launch that only passes
// something on loads nothing but the C and C++ runtime before it ends.
namespace Overdracht {

// The address of the socket `naam` (bytes as the file system takes them): in the abstract
// namespace a zero byte and then the name, exactly as long as it is; otherwise the path. Nothing
// when the name is empty or too long.
struct Adres {
    sockaddr_un adres{};
    socklen_t lengte = 0;
    const sockaddr* sa() const { return reinterpret_cast<const sockaddr*>(&adres); }
};
std::optional<Adres> adres(std::string_view naam, bool abstract);

// A name in the abstract socket namespace, which needs no folder and leaves nothing behind after a
// crash. One per user and X display.
std::string standaardNaam();

// Where a Brimvel listens when another user holds its abstract name (anyone may take a name there):
// a socket file in the user's own runtime folder, one per X display. Empty without a runtime folder.
std::string bestandNaam();

// True when a Brimvel of this user listens on the abstract name `naam`, or else on the socket file
// `bestand` (when not empty); it has then been sent `regels`, one line each (none at all is fine).
// Waits a second at most for a Brimvel that does not take the call.
bool meldBijLopende(const std::string& naam, const std::vector<std::string>& regels,
                    const std::string& bestand = {});

// How the abstract name `naam` is held: by nobody, by a process of this user, or by another user.
enum class Houder { niemand, wij, ander };
Houder houder(const std::string& naam);

// Whether the process at the other end of the connected socket `fd` runs as this user.
bool vanDezeGebruiker(int fd);

} // namespace Overdracht
