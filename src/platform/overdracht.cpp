#include "platform/overdracht.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

#ifdef MSG_NOSIGNAL
constexpr int zonderSignaal = MSG_NOSIGNAL; // a Brimvel that hangs up must not end this launch
#else
constexpr int zonderSignaal = 0;
#endif

// Closes the socket however the hand-over ends.
struct Aansluiting {
    int fd;
    ~Aansluiting() {
        if (fd >= 0) ::close(fd);
    }
};

bool stuur(int fd, const QByteArray& data) {
    qsizetype gedaan = 0;
    while (gedaan < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + gedaan, size_t(data.size() - gedaan), zonderSignaal);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        gedaan += n;
    }
    return true;
}

} // namespace

namespace Overdracht {

std::optional<Adres> adres(const QString& naam, bool abstract) {
    Adres a;
    a.adres.sun_family = AF_UNIX;
    const QByteArray pad = QFile::encodeName(naam);
    const std::size_t begin = abstract ? 1 : 0;
    if (pad.isEmpty() || begin + std::size_t(pad.size()) >= sizeof(a.adres.sun_path)) return std::nullopt;
    std::memcpy(a.adres.sun_path + begin, pad.constData(), std::size_t(pad.size()));
    a.lengte = socklen_t(offsetof(sockaddr_un, sun_path) + begin + std::size_t(pad.size()));
    return a;
}

QString standaardNaam() {
    QString scherm = qEnvironmentVariable("DISPLAY");
    for (QChar& c : scherm) {
        const char16_t u = c.unicode();
        const bool houd =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.';
        if (!houd) c = u'_';
    }
    const QString naam = "brimvel-" + QString::number(geteuid()) + "-" +
                         (scherm.isEmpty() ? QStringLiteral("0") : scherm) + ".sock";
    if (abstracteNamen) return naam;
    QString map = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (map.isEmpty() || !QFileInfo(map).isWritable()) map = QDir::tempPath();
    return map + "/" + naam;
}

bool vanDezeGebruiker(int fd) {
#ifdef Q_OS_LINUX
    // An abstract name has no file and so no permissions: anyone could connect or take the name first.
    ucred wie{};
    socklen_t lengte = sizeof(wie);
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &wie, &lengte) == 0 && wie.uid == geteuid();
#else
    return fd >= 0; // the socket file's permissions keep others out
#endif
}

bool meldBijLopende(const QString& naam, const QList<QByteArray>& regels) {
    const std::optional<Adres> waar = adres(naam, abstracteNamen);
    if (!waar) return false;

    const Aansluiting s{::socket(AF_UNIX, SOCK_STREAM, 0)};
    if (s.fd < 0) return false;
    // A Brimvel that hangs does not hold this launch up for long: connecting waits while its
    // queue of callers is full, sending while its buffer is.
    const timeval wacht{1, 0};
    setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &wacht, sizeof(wacht));
    if (::connect(s.fd, waar->sa(), waar->lengte) != 0) return false;
    // A process of someone else holding the name is not a running Brimvel of ours.
    if (!vanDezeGebruiker(s.fd)) return false;
    QByteArray alles;
    for (const QByteArray& r : regels)
        alles += r + '\n';
    // Once connected, the running Brimvel has been reached: what it reads after this launch has
    // gone still reaches it, and a failed send changes nothing about who runs.
    stuur(s.fd, alles);
    return true;
}

} // namespace Overdracht
