#include "platform/kanaal.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int zonderSignaal = MSG_NOSIGNAL; // a peer that hangs up must not end Brimvel

constexpr qsizetype brok = 64 * 1024;
// Read per turn of the event loop at most, so a peer that keeps sending does not hold it up.
constexpr qsizetype perBeurt = 1024 * 1024;
// A sent beginning of the waiting bytes larger than this is dropped before more is added.
constexpr qsizetype houdVerzonden = 1024 * 1024;

bool zouBlokkeren(int fout) {
    return fout == EAGAIN || fout == EWOULDBLOCK;
}

} // namespace

Kanaal::Kanaal(int fd, QObject* ouder) : QObject(ouder), fd_(fd) {
    if (fd_ < 0) {
        eindig();
        return;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd_, F_SETFD, ::fcntl(fd_, F_GETFD) | FD_CLOEXEC);
    lezer_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(lezer_, &QSocketNotifier::activated, this, &Kanaal::leesBinnen);
    schrijver_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
    schrijver_->setEnabled(false);
    connect(schrijver_, &QSocketNotifier::activated, this, [this] {
        if (fd_ >= 0 && !stuurDoor()) eindig();
    });
}

Kanaal::~Kanaal() {
    if (fd_ < 0) return;
    lezer_->setEnabled(false);
    schrijver_->setEnabled(false);
    ::close(fd_);
}

bool Kanaal::haalBinnen(qsizetype hoeveel) {
    char buffer[brok];
    qsizetype binnen = 0;
    while (binnen < hoeveel) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        const int fout = errno;
        if (n > 0) {
            in_.append(buffer, n);
            binnen += n;
        } else if (n == 0) {
            return true;
        } else if (fout != EINTR) {
            return !zouBlokkeren(fout);
        }
    }
    return false;
}

void Kanaal::leesBinnen() {
    if (fd_ < 0) return;
    const qsizetype voor = in_.size();
    const bool einde = haalBinnen(perBeurt);
    QPointer<Kanaal> zelf(this);
    if (in_.size() > voor) Q_EMIT gelezen();
    if (zelf && einde) eindig();
}

bool Kanaal::schrijf(const QByteArray& data) {
    if (fd_ < 0) return false;
    if (data.isEmpty()) return true;
    const bool wachtte = wachtend() > 0;
    if (uitBegin_ > houdVerzonden) {
        uit_.remove(0, uitBegin_);
        uitBegin_ = 0;
    }
    if (uit_.isEmpty())
        uit_ = data;
    else
        uit_.append(data);
    // Behind bytes that wait, this goes when the socket is writable again.
    if (wachtte) return true;
    if (stuurDoor()) return true;
    eindig();
    return false;
}

bool Kanaal::stuurDoor() {
    while (uitBegin_ < uit_.size()) {
        const ssize_t n =
            ::send(fd_, uit_.constData() + uitBegin_, size_t(uit_.size() - uitBegin_), zonderSignaal);
        const int fout = errno;
        if (n > 0) {
            uitBegin_ += n;
        } else if (n == 0 || fout != EINTR) {
            if (n < 0 && zouBlokkeren(fout)) break;
            return false;
        }
    }
    if (uitBegin_ == uit_.size()) {
        uit_.clear();
        uitBegin_ = 0;
    }
    schrijver_->setEnabled(!uit_.isEmpty());
    return true;
}

void Kanaal::breekAf() {
    eindig();
}

void Kanaal::sluit(std::chrono::milliseconds hoeLang) {
    if (fd_ < 0) return;
    const QDeadlineTimer grens(hoeLang);
    while (wachtend() > 0 && !grens.hasExpired()) {
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(std::max<qint64>(grens.remainingTime(), 0)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || !stuurDoor()) break;
    }
    // Bytes left unread here would make the peer see a reset rather than the end.
    haalBinnen(perBeurt);
    eindig();
}

void Kanaal::eindig() {
    if (fd_ >= 0) {
        lezer_->setEnabled(false);
        schrijver_->setEnabled(false);
        ::close(fd_);
        fd_ = -1;
    }
    uit_.clear();
    uitBegin_ = 0;
    if (gemeld_) return;
    gemeld_ = true;
    // Through the event loop: the owner's handler may tear down whoever called this.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT gesloten(); }, Qt::QueuedConnection);
}
