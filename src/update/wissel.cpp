/*
 * Copies an application folder tree, swaps two paths, and holds flock locks on a folder. kopieer
 * refuses anything but a real folder, then kopieerMap walks the tree: each folder is created 0700
 * and each file 0600 with O_EXCL, and each gets its own mode, masked to 0755, and an fsync only
 * once its content is complete. verwissel tries a one-step exchange and otherwise uses three
 * renames through a ".wissel" sibling. Slot keeps one folder descriptor open for its lifetime, and
 * deel records whether the shared lock is held so alleen can restore it.
 */
#include "update/wissel.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads errno, so it must come straight after the failing call. It always returns false, so
// callers can write `return mislukt(...)`.
bool mislukt(QString* fout, const QByteArray& pad) {
    if (fout) *fout = QString::fromLocal8Bit(strerror(errno)) + ": " + QFile::decodeName(pad);
    return false;
}

struct SluitMap {
    void operator()(DIR* d) const { closedir(d); }
};

// A negative value from a failed open is kept, so callers can test get() < 0, and it is never
// closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// write may write fewer bytes than asked, so this loops. A write that returns 0 is given EIO, so
// mislukt reports a real error and not an old errno.
bool schrijfAlles(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        data += w;
        n -= size_t(w);
    }
    return true;
}

bool kopieerBestand(const QByteArray& van, const QByteArray& naar, mode_t modus, QString* fout) {
    // O_NOFOLLOW: if a link has taken the file's place, the open fails instead of reading the
    // link's target.
    const Fd in(open(van.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0) return mislukt(fout, van);
    // O_EXCL fails when `naar` already exists. The file stays owner-only (0600) until fchmod gives
    // it its final mode.
    const Fd uit(open(naar.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (uit.get() < 0) return mislukt(fout, naar);
    std::vector<char> blok(size_t(1) << 16);
    for (;;) {
        const ssize_t n = read(in.get(), blok.data(), blok.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return mislukt(fout, van);
        }
        // Every write must succeed in full: a full disk must not leave a file with a hole.
        if (!schrijfAlles(uit.get(), blok.data(), size_t(n))) return mislukt(fout, naar);
    }
    if (fchmod(uit.get(), modus) != 0 || fsync(uit.get()) != 0) return mislukt(fout, naar);
    return true;
}

bool kopieerMap(const QByteArray& van, const QByteArray& naar, mode_t modus, QString* fout) {
    // The folder stays 0700 while it is filled; its final mode comes after its entries have been
    // copied.
    if (mkdir(naar.constData(), 0700) != 0) return mislukt(fout, naar);
    std::unique_ptr<DIR, SluitMap> dir(opendir(van.constData()));
    if (!dir) return mislukt(fout, van);
    while (const dirent* e = readdir(dir.get())) {
        const QByteArray naam(e->d_name);
        if (naam == "." || naam == "..") continue;
        const QByteArray bron = van + '/' + naam;
        const QByteArray doel = naar + '/' + naam;
        struct stat st {};
        // The entry is examined relative to the open folder without following links, so a link is
        // copied as a link.
        if (fstatat(dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return mislukt(fout, bron);
        // Masking drops group and other write, setuid, setgid and sticky bits: 0775 becomes 0755,
        // and 04755 becomes 0755.
        const mode_t zonder = st.st_mode & 0755;
        if (S_ISDIR(st.st_mode)) {
            if (!kopieerMap(bron, doel, zonder, fout)) return false;
        } else if (S_ISREG(st.st_mode)) {
            if (!kopieerBestand(bron, doel, zonder, fout)) return false;
        } else if (S_ISLNK(st.st_mode)) {
            // readlink adds no terminator, so the buffer is st_size + 2. Example: st_size 10 gives
            // 12 bytes, and readlink may fill 11. A result of 11 or more means the target is
            // longer than fstatat reported, which counts as a failure.
            std::vector<char> doelTekst(size_t(std::max<off_t>(st.st_size, 0)) + 2);
            const ssize_t n = readlink(bron.constData(), doelTekst.data(), doelTekst.size() - 1);
            if (n < 0 || size_t(n) >= doelTekst.size() - 1) return mislukt(fout, bron);
            doelTekst[size_t(n)] = '\0';
            if (symlink(doelTekst.data(), doel.constData()) != 0) return mislukt(fout, doel);
        } else {
            if (fout) *fout = "geen bestand, map of link: " + QFile::decodeName(bron);
            return false;
        }
    }
    const Fd map(open(naar.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (map.get() < 0 || fchmod(map.get(), modus) != 0 || fsync(map.get()) != 0) return mislukt(fout, naar);
    return true;
}

} // namespace

namespace Wissel {

bool kopieer(const QString& van, const QString& naar, QString* fout) {
    const QByteArray bron = QFile::encodeName(van);
    struct stat st {};
    if (lstat(bron.constData(), &st) != 0) return mislukt(fout, bron);
    if (!S_ISDIR(st.st_mode)) {
        if (fout) *fout = "geen map: " + van;
        return false;
    }
    return kopieerMap(bron, QFile::encodeName(naar), st.st_mode & 0755, fout);
}

bool verwissel(const QString& a, const QString& b, QString* fout) {
    const QByteArray pa = QFile::encodeName(a);
    const QByteArray pb = QFile::encodeName(b);
    // RENAME_EXCHANGE needs both paths to exist.
    if (renameat2(AT_FDCWD, pa.constData(), AT_FDCWD, pb.constData(), RENAME_EXCHANGE) == 0) {
        // The parent folder holds the swap: flushed, it survives a power loss.
        const Fd ouder(open(QFile::encodeName(QFileInfo(b).absolutePath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // The swap has already happened, so a parent folder that cannot be opened or flushed is
        // not reported as a failure.
        if (ouder.get() >= 0) fsync(ouder.get());
        return true;
    }
    // Only a missing exchange (EINVAL, ENOSYS) falls back to renames; any other error, such as a
    // missing path, is returned.
    if (errno != EINVAL && errno != ENOSYS) return mislukt(fout, pb);
    // A file system without the one-step swap: a moment without `b` cannot be avoided here.
    const QByteArray tussen = pb + ".wissel";
    if (rename(pb.constData(), tussen.constData()) != 0) return mislukt(fout, pb);
    if (rename(pa.constData(), pb.constData()) != 0) {
        // errno is saved because the rename that puts `b` back may overwrite it.
        const int nummer = errno;
        rename(tussen.constData(), pb.constData());
        errno = nummer;
        return mislukt(fout, pa);
    }
    // If this rename fails, `b` already holds `a`, and the old `b` stays at `tussen`.
    if (rename(tussen.constData(), pa.constData()) != 0) return mislukt(fout, tussen);
    return true;
}

// The descriptor is -1 when the folder cannot be opened, and then every method returns false.
Slot::Slot(const QString& map)
    : fd_(open(QFile::encodeName(map).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

Slot::~Slot() {
    if (fd_ >= 0) close(fd_);
}

bool Slot::deel() {
    if (fd_ < 0) return false;
    // LOCK_NB returns false at once when someone holds the lock exclusively, instead of waiting.
    gedeeld_ = flock(fd_, LOCK_SH | LOCK_NB) == 0;
    return gedeeld_;
}

bool Slot::alleen() {
    if (fd_ < 0) return false;
    // This converts the lock held on this descriptor. It succeeds only when no other open file
    // holds the lock, shared or exclusive.
    const bool alleen = flock(fd_, LOCK_EX | LOCK_NB) == 0;
    // Back as it was; a conversion that failed may have let go of the shared lock.
    flock(fd_, gedeeld_ ? LOCK_SH : LOCK_UN);
    return alleen;
}

// gedeeld_ is not changed here; the exclusive lock lasts until the destructor closes the
// descriptor.
bool Slot::neem() {
    return fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

} // namespace Wissel
