#pragma once

#include <QtGlobal>
#include <optional>

// Who is at the other end of a local socket.
namespace Peer {

// The process id of the peer of the connected local socket `descriptor`; nothing where the system
// cannot tell.
std::optional<qint64> pid(qintptr descriptor);

} // namespace Peer
