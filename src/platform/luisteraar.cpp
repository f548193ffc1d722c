#include "platform/luisteraar.h"

#include "platform/overdracht.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString beschrijf(int fout) {
    return QString::fromLocal8Bit(std::strerror(fout));
}

} // namespace

Luisteraar::Luisteraar(QObject* ouder) : QObject(ouder) {}

Luisteraar::~Luisteraar() {
    sluit();
}

bool Luisteraar::luister(const QString& naam, Soort soort, Neem neem) {
    sluit();
    const bool abstract = soort == Soort::abstract;
    const std::optional<Overdracht::Adres> adres =
        Overdracht::adres(QFile::encodeName(naam).toStdString(), abstract);
    if (!adres) {
        fout_ = beschrijf(naam.isEmpty() ? EINVAL : ENAMETOOLONG);
        return false;
    }
    // Close-on-exec: never leaked into a program this process starts.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        fout_ = beschrijf(errno);
        return false;
    }
    if (::bind(fd, adres->sa(), adres->lengte) != 0) {
        fout_ = beschrijf(errno);
        ::close(fd);
        return false;
    }
    // Made user-only before it listens, so nobody else ever reaches it through the file.
    const QByteArray pad = abstract ? QByteArray() : QFile::encodeName(naam);
    if ((!abstract && ::chmod(pad.constData(), S_IRUSR | S_IWUSR) != 0) || ::listen(fd, SOMAXCONN) != 0) {
        fout_ = beschrijf(errno);
        ::close(fd);
        if (!abstract) ::unlink(pad.constData());
        return false;
    }
    fd_ = fd;
    pad_ = abstract ? QString() : naam;
    fout_.clear();
    neem_ = std::move(neem);
    wachter_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(wachter_, &QSocketNotifier::activated, this, &Luisteraar::neemAan);
    return true;
}

void Luisteraar::neemAan() {
    QPointer<Luisteraar> zelf(this);
    // The owner may stop listening, or drop this, from within `neem_`.
    while (zelf && fd_ >= 0) {
        const int verbinding = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (verbinding < 0) {
            // A caller that gave up before it was accepted; anything else waits for the next turn.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        if (!neem_) {
            ::close(verbinding);
            continue;
        }
        const Neem neem = neem_; // outlives this object, should the owner drop it
        neem(verbinding);
    }
}

void Luisteraar::sluit() {
    if (fd_ < 0) return;
    // Possibly called from within its own signal.
    wachter_->setEnabled(false);
    wachter_->deleteLater();
    wachter_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    if (!pad_.isEmpty()) ::unlink(QFile::encodeName(pad_).constData());
    pad_.clear();
}
