/*
 * Asks the Linux kernel for the credentials of a connected local socket's peer and returns its
 * process id; other systems get nothing.
 */
#include "platform/peer.h"

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/types.h>
#endif

namespace Peer {

std::optional<qint64> pid(qintptr descriptor) {
#ifdef Q_OS_LINUX
    ucred wie{};
    socklen_t lengte = sizeof wie;
    if (descriptor < 0 || getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &wie, &lengte) != 0)
        return std::nullopt;
    return qint64(wie.pid);
#else
    Q_UNUSED(descriptor);
    return std::nullopt;
#endif
}

} // namespace Peer
