#include "update/uitpakken.h"

#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <ftw.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

QString archiefFout(archive* a) {
    const char* s = archive_error_string(a);
    return s ? QString::fromLocal8Bit(s) : QStringLiteral("onbekende fout in het archief");
}

bool pakUit(archive* lezer, const QString& doel, QString* fout, const Uitpakken::Grenzen& grenzen) {
    // Links in the folder's own path are resolved once here, so that the
    // checks for links below it only ever meet entries of the archive.
    const QString echt = QFileInfo(doel).canonicalFilePath();
    if (echt.isEmpty()) return weiger(fout, "map bestaat niet: " + doel);
    const QByteArray basis = QFile::encodeName(echt);

    Schrijver schijf(archive_write_disk_new(), &archive_write_free);
    archive_write_disk_set_options(schijf.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT);

    qint64 stukken = 0;
    qint64 bytes = 0;
    archive_entry* e = nullptr;
    for (;;) {
        const int r = archive_read_next_header(lezer, &e);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) return weiger(fout, archiefFout(lezer));
        if (++stukken > grenzen.stukken) return weiger(fout, "te veel stukken in het archief");

        const char* naam = archive_entry_pathname(e);
        const std::optional<QByteArray> rel = binnenPad(naam);
        if (!rel) return weiger(fout, "pad buiten de map: " + tekst(naam));
        if (rel->isEmpty()) continue; // "./": the folder itself

        // Zip archives carry no hard links; should the reader ever report one, it may only
        // point at a file this archive already put inside the folder.
        if (const char* hard = archive_entry_hardlink(e)) {
            const std::optional<QByteArray> doelRel = binnenPad(hard);
            struct stat st {};
            if (!doelRel || doelRel->isEmpty() || lstat((basis + '/' + *doelRel).constData(), &st) != 0 ||
                !S_ISREG(st.st_mode))
                return weiger(fout, "harde link buiten de map: " + tekst(naam));
            archive_entry_copy_hardlink(e, (basis + '/' + *doelRel).constData());
        } else {
            switch (archive_entry_filetype(e)) {
            case AE_IFREG:
                archive_entry_set_perm(e, (archive_entry_perm(e) & 0777) | 0600);
                break;
            case AE_IFDIR:
                archive_entry_set_perm(e, (archive_entry_perm(e) & 0777) | 0700);
                break;
            case AE_IFLNK:
                if (!veiligDoel(archive_entry_symlink(e)))
                    return weiger(fout, "link buiten de map: " + tekst(naam));
                break;
            default:
                return weiger(fout, "geen bestand, map of link: " + tekst(naam));
            }
        }
        archive_entry_copy_pathname(e, (basis + '/' + *rel).constData());
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > grenzen.bytes - bytes)
            return weiger(fout, "archief te groot");

        if (archive_write_header(schijf.get(), e) < ARCHIVE_WARN)
            return weiger(fout, archiefFout(schijf.get()));
        if (archive_entry_filetype(e) == AE_IFREG && !archive_entry_hardlink(e)) {
            const void* blok = nullptr;
            size_t grootte = 0;
            la_int64_t plek = 0;
            for (;;) {
                const int d = archive_read_data_block(lezer, &blok, &grootte, &plek);
                if (d == ARCHIVE_EOF) break;
                if (d < ARCHIVE_WARN) return weiger(fout, archiefFout(lezer));
                // Counted by what is really written, not by what the entry claims.
                bytes += qint64(grootte);
                if (bytes > grenzen.bytes || plek < 0 || plek > grenzen.bytes - qint64(grootte))
                    return weiger(fout, "archief te groot");
                if (archive_write_data_block(schijf.get(), blok, grootte, plek) < ARCHIVE_WARN)
                    return weiger(fout, archiefFout(schijf.get()));
            }
        }
        if (archive_write_finish_entry(schijf.get()) < ARCHIVE_WARN)
            return weiger(fout, archiefFout(schijf.get()));
    }
    if (archive_write_close(schijf.get()) != ARCHIVE_OK) return weiger(fout, archiefFout(schijf.get()));
    return true;
}

} // namespace

namespace Uitpakken {

bool zip(const QString& archief, const QString& doel, QString* fout, Grenzen grenzen) {
    Lezer lezer(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(lezer.get());
    if (archive_read_open_filename(lezer.get(), QFile::encodeName(archief).constData(), 1 << 16) !=
        ARCHIVE_OK)
        return weiger(fout, archiefFout(lezer.get()));
    return pakUit(lezer.get(), doel, fout, grenzen);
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
    Lezer lezer(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(lezer.get());
    if (archive_read_open_memory(lezer.get(), archief.constData(), size_t(archief.size())) != ARCHIVE_OK)
        return weiger(fout, archiefFout(lezer.get()));
    return pakUit(lezer.get(), doel, fout, grenzen);
}

} // namespace Uitpakken
