#include "update/uitpakken.h"

#include "update/bibliotheek.h"

#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <ftw.h>
#include <memory>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace {

// The functions of libarchive used here.
// clang-format off
#define BRIMVEL_ARCHIEF(X) \
    X(archive_entry_copy_hardlink) \
    X(archive_entry_copy_pathname) \
    X(archive_entry_filetype) \
    X(archive_entry_hardlink) \
    X(archive_entry_pathname) \
    X(archive_entry_perm) \
    X(archive_entry_set_perm) \
    X(archive_entry_size) \
    X(archive_entry_size_is_set) \
    X(archive_entry_symlink) \
    X(archive_errno) \
    X(archive_error_string) \
    X(archive_read_data_block) \
    X(archive_read_free) \
    X(archive_read_new) \
    X(archive_read_next_header) \
    X(archive_read_open_filename) \
    X(archive_read_open_memory) \
    X(archive_read_support_format_zip) \
    X(archive_write_close) \
    X(archive_write_data_block) \
    X(archive_write_disk_new) \
    X(archive_write_disk_set_options) \
    X(archive_write_finish_entry) \
    X(archive_write_free) \
    X(archive_write_header)
// clang-format on

// libarchive, opened at the first archive. Its ABI version fixes the functions it has, so it is
// usable once all of them are found.
struct Archief {
    Bibliotheek bibliotheek{BRIMVEL_LIBARCHIVE};
#define BRIMVEL_VELD(f) decltype(&::f) f = bibliotheek.functie<std::remove_pointer_t<decltype(&::f)>>(#f);
    BRIMVEL_ARCHIEF(BRIMVEL_VELD)
#undef BRIMVEL_VELD
    bool bruikbaar() const {
#define BRIMVEL_GEVONDEN(f) &&f
        return true BRIMVEL_ARCHIEF(BRIMVEL_GEVONDEN);
#undef BRIMVEL_GEVONDEN
    }
};

// The library, or nothing with `fout` set.
const Archief* libarchive(QString* fout) {
    static const Archief a;
    if (a.bruikbaar()) return &a;
    if (fout)
        *fout = "libarchive: " +
                (a.bibliotheek.fout().isEmpty() ? QStringLiteral("onvolledig") : a.bibliotheek.fout());
    return nullptr;
}

using Lezer = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Schrijver = std::unique_ptr<archive, decltype(&archive_write_free)>;

// The entry's path as pieces without "." and empty pieces; nothing when it is
// absolute or climbs with "..". An empty result is the folder itself.
std::optional<QByteArray> binnenPad(const char* pad) {
    if (!pad || pad[0] == '/') return std::nullopt;
    QByteArray uit;
    for (const QByteArray& stuk : QByteArray(pad).split('/')) {
        if (stuk.isEmpty() || stuk == ".") continue;
        if (stuk == "..") return std::nullopt;
        if (!uit.isEmpty()) uit += '/';
        uit += stuk;
    }
    return uit;
}

// A link may only point further into the folder it lies in: a target that is
// absolute or has a ".." piece is refused, since other links could make even
// a ".." that looks harmless leave the folder.
bool veiligDoel(const char* doel) {
    if (!doel || doel[0] == '\0' || doel[0] == '/') return false;
    for (const QByteArray& stuk : QByteArray(doel).split('/'))
        if (stuk == "..") return false;
    return true;
}

QString tekst(const char* pad) {
    return pad ? QFile::decodeName(pad) : QStringLiteral("(geen naam)");
}

bool weiger(QString* fout, const QString& reden) {
    if (fout) *fout = reden;
    return false;
}

QString archiefFout(const Archief& ar, archive* a) {
    const char* s = ar.archive_error_string(a);
    return s ? QString::fromLocal8Bit(s) : QStringLiteral("onbekende fout in het archief");
}

// A failed write says why: "Write failed" alone does not tell a full disk from a missing folder.
QString schrijfFout(const Archief& ar, archive* a) {
    const int nummer = ar.archive_errno(a);
    const QString tekst = archiefFout(ar, a);
    if (nummer <= 0) return tekst;
    return tekst + ": " + QString::fromLocal8Bit(strerror(nummer));
}

bool pakUit(const Archief& ar, archive* lezer, const QString& doel, QString* fout,
            const Uitpakken::Grenzen& grenzen) {
    // Links in the folder's own path are resolved once here, so that the
    // checks for links below it only ever meet entries of the archive.
    const QString echt = QFileInfo(doel).canonicalFilePath();
    if (echt.isEmpty()) return weiger(fout, "map bestaat niet: " + doel);
    const QByteArray basis = QFile::encodeName(echt);

    Schrijver schijf(ar.archive_write_disk_new(), ar.archive_write_free);
    ar.archive_write_disk_set_options(schijf.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                        ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                        ARCHIVE_EXTRACT_SECURE_NODOTDOT);

    qint64 stukken = 0;
    qint64 bytes = 0;
    archive_entry* e = nullptr;
    for (;;) {
        const int r = ar.archive_read_next_header(lezer, &e);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) return weiger(fout, archiefFout(ar, lezer));
        if (++stukken > grenzen.stukken) return weiger(fout, "te veel stukken in het archief");

        const char* naam = ar.archive_entry_pathname(e);
        const std::optional<QByteArray> rel = binnenPad(naam);
        if (!rel) return weiger(fout, "pad buiten de map: " + tekst(naam));
        if (rel->isEmpty()) continue; // "./": the folder itself

        // Zip archives carry no hard links; should the reader ever report one, it may only
        // point at a file this archive already put inside the folder.
        if (const char* hard = ar.archive_entry_hardlink(e)) {
            const std::optional<QByteArray> doelRel = binnenPad(hard);
            struct stat st {};
            if (!doelRel || doelRel->isEmpty() || lstat((basis + '/' + *doelRel).constData(), &st) != 0 ||
                !S_ISREG(st.st_mode))
                return weiger(fout, "harde link buiten de map: " + tekst(naam));
            ar.archive_entry_copy_hardlink(e, (basis + '/' + *doelRel).constData());
        } else {
            switch (ar.archive_entry_filetype(e)) {
            // Nothing that another user could change: no group or other write bit, ever.
            case AE_IFREG:
                ar.archive_entry_set_perm(e, (ar.archive_entry_perm(e) & 0755) | 0600);
                break;
            case AE_IFDIR:
                ar.archive_entry_set_perm(e, (ar.archive_entry_perm(e) & 0755) | 0700);
                break;
            case AE_IFLNK:
                if (!veiligDoel(ar.archive_entry_symlink(e)))
                    return weiger(fout, "link buiten de map: " + tekst(naam));
                break;
            default:
                return weiger(fout, "geen bestand, map of link: " + tekst(naam));
            }
        }
        ar.archive_entry_copy_pathname(e, (basis + '/' + *rel).constData());
        if (ar.archive_entry_size_is_set(e) && ar.archive_entry_size(e) > grenzen.bytes - bytes)
            return weiger(fout, "archief te groot");

        // Every write must succeed outright: libarchive reports a failed or short write (a full
        // disk, a file-size limit) as a mere warning, which would leave files with holes.
        if (ar.archive_write_header(schijf.get(), e) != ARCHIVE_OK)
            return weiger(fout, schrijfFout(ar, schijf.get()));
        if (ar.archive_entry_filetype(e) == AE_IFREG && !ar.archive_entry_hardlink(e)) {
            const void* blok = nullptr;
            size_t grootte = 0;
            la_int64_t plek = 0;
            for (;;) {
                const int d = ar.archive_read_data_block(lezer, &blok, &grootte, &plek);
                if (d == ARCHIVE_EOF) break;
                if (d < ARCHIVE_WARN) return weiger(fout, archiefFout(ar, lezer));
                // Counted by what is really written, not by what the entry claims.
                bytes += qint64(grootte);
                if (bytes > grenzen.bytes || plek < 0 || plek > grenzen.bytes - qint64(grootte))
                    return weiger(fout, "archief te groot");
                // A short write (a disk that is full) comes back as a warning without a reason.
                if (ar.archive_write_data_block(schijf.get(), blok, grootte, plek) != ARCHIVE_OK)
                    return weiger(fout, "schrijven mislukt: " + schrijfFout(ar, schijf.get()));
            }
        }
        if (ar.archive_write_finish_entry(schijf.get()) != ARCHIVE_OK)
            return weiger(fout, schrijfFout(ar, schijf.get()));
    }
    if (ar.archive_write_close(schijf.get()) != ARCHIVE_OK)
        return weiger(fout, schrijfFout(ar, schijf.get()));
    return true;
}

} // namespace

namespace Uitpakken {

bool zip(const QString& archief, const QString& doel, QString* fout, Grenzen grenzen) {
    const Archief* bib = libarchive(fout);
    if (!bib) return false;
    const Archief& ar = *bib;
    Lezer lezer(ar.archive_read_new(), ar.archive_read_free);
    ar.archive_read_support_format_zip(lezer.get());
    if (ar.archive_read_open_filename(lezer.get(), QFile::encodeName(archief).constData(), 1 << 16) !=
        ARCHIVE_OK)
        return weiger(fout, archiefFout(ar, lezer.get()));
    return pakUit(ar, lezer.get(), doel, fout, grenzen);
}

bool wis(const QString& map) {
    const QByteArray pad = QFile::encodeName(map);
    struct stat st {};
    if (lstat(pad.constData(), &st) != 0) return errno == ENOENT;
    const auto weg = [](const char* p, const struct stat*, int soort, FTW*) {
        return soort == FTW_DP || soort == FTW_DNR ? rmdir(p) : unlink(p);
    };
    nftw(pad.constData(), weg, 16, FTW_DEPTH | FTW_PHYS);
    return lstat(pad.constData(), &st) != 0 && errno == ENOENT;
}

bool zipUitGeheugen(const QByteArray& archief, const QString& doel, QString* fout, Grenzen grenzen) {
    const Archief* bib = libarchive(fout);
    if (!bib) return false;
    const Archief& ar = *bib;
    Lezer lezer(ar.archive_read_new(), ar.archive_read_free);
    ar.archive_read_support_format_zip(lezer.get());
    if (ar.archive_read_open_memory(lezer.get(), archief.constData(), size_t(archief.size())) != ARCHIVE_OK)
        return weiger(fout, archiefFout(ar, lezer.get()));
    return pakUit(ar, lezer.get(), doel, fout, grenzen);
}

} // namespace Uitpakken
