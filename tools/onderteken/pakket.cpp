/*
 * Packs a signed application folder into a zip archive with libarchive, and writes the JSON
 * manifest that announces a release. `inpakken` has `schrijfZip` write to a temporary `.deel` file
 * and then renames it over the target, so the target only ever holds a finished archive.
 * `schrijfZip` walks the folder on disk and rewrites each entry path to start at the folder's own
 * name. It strips owner information from every entry and copies the data of regular files only.
 */
#include "pakket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <vector>

namespace {

// Always returns false, so callers can `return mislukt(...)` directly; `fout` may be null.
bool mislukt(QString* fout, archive* a) {
    if (fout)
        *fout = QString::fromLocal8Bit(archive_error_string(a) ? archive_error_string(a) : "onbekende fout");
    return false;
}

bool schrijfZip(const QString& map, const QString& zip, QString* fout);

} // namespace

namespace Pakket {

// Written beside the archive and renamed into place, so that a failure leaves no partial
// archive that could be taken for a release.
bool inpakken(const QString& map, const QString& zip, QString* fout) {
    const QString deel = zip + ".deel";
    // Removes a leftover from an earlier failed run before writing.
    QFile::remove(deel);
    if (!schrijfZip(map, deel, fout)) {
        QFile::remove(deel);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old archive has to go first.
    QFile::remove(zip);
    if (!QFile::rename(deel, zip)) {
        if (fout) *fout = "kan " + deel + " niet hernoemen naar " + zip;
        QFile::remove(deel);
        return false;
    }
    return true;
}

} // namespace Pakket

namespace {

bool schrijfZip(const QString& map, const QString& zip, QString* fout) {
    const QFileInfo bron(map);
    if (!bron.isDir()) {
        if (fout) *fout = "geen map: " + map;
        return false;
    }
    // For map "/x/Brimvel.app", basis is "/x/Brimvel.app" and top is "Brimvel.app". Entry
    // "/x/Brimvel.app/Contents/Info.plist" is then stored as "Brimvel.app/Contents/Info.plist",
    // and the folder itself as "Brimvel.app".
    const QByteArray basis = QFile::encodeName(bron.absoluteFilePath());
    const QByteArray top = QFile::encodeName(bron.fileName());

    std::unique_ptr<archive, decltype(&archive_write_free)> uit(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(uit.get());
    archive_write_zip_set_compression_deflate(uit.get());
    if (archive_write_open_filename(uit.get(), QFile::encodeName(zip).constData()) != ARCHIVE_OK)
        return mislukt(fout, uit.get());

    std::unique_ptr<archive, decltype(&archive_read_free)> schijf(archive_read_disk_new(),
                                                                  &archive_read_free);
    // Symlinks are stored as links; their targets are not read.
    archive_read_disk_set_symlink_physical(schijf.get());
    archive_read_disk_set_standard_lookup(schijf.get());
    if (archive_read_disk_open(schijf.get(), basis.constData()) != ARCHIVE_OK)
        return mislukt(fout, schijf.get());

    // One 64 KiB buffer, reused for every file.
    std::vector<char> blok(1 << 16);
    for (;;) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                        &archive_entry_free);
        const int r = archive_read_next_header2(schijf.get(), e.get());
        if (r == ARCHIVE_EOF) break;
        // Warnings are tolerated; only errors worse than ARCHIVE_WARN stop the packing.
        if (r < ARCHIVE_WARN) return mislukt(fout, schijf.get());
        // Without this the walk would not enter directories, and only the top folder would be
        // stored.
        archive_read_disk_descend(schijf.get());

        // The path below the folder, under the folder's own name. Names are UTF-8 in a release:
        // another encoding would be unpacked under another name than the one signed.
        const QByteArray pad(archive_entry_pathname(e.get()));
        if (!QByteArrayView(pad).isValidUtf8()) {
            if (fout) *fout = "naam is geen UTF-8: " + QString::fromLatin1(pad.toPercentEncoding("/"));
            return false;
        }
        archive_entry_copy_pathname(e.get(), (top + pad.mid(basis.size())).constData());
        // Owner ids and names are cleared, so the archive records no owner from the packing
        // machine.
        archive_entry_set_uid(e.get(), 0);
        archive_entry_set_gid(e.get(), 0);
        archive_entry_set_uname(e.get(), nullptr);
        archive_entry_set_gname(e.get(), nullptr);
        if (archive_write_header(uit.get(), e.get()) < ARCHIVE_WARN) return mislukt(fout, uit.get());
        // Directories and links have a header only, with no data to copy.
        if (archive_entry_filetype(e.get()) != AE_IFREG) continue;

        // The source path still points at the file on disk, because only the pathname was
        // rewritten.
        QFile f(QFile::decodeName(archive_entry_sourcepath(e.get())));
        if (!f.open(QIODevice::ReadOnly)) {
            if (fout) *fout = f.errorString();
            return false;
        }
        for (qint64 n; (n = f.read(blok.data(), qint64(blok.size()))) > 0;)
            if (archive_write_data(uit.get(), blok.data(), size_t(n)) < 0) return mislukt(fout, uit.get());
    }
    // Closing writes the end of the zip; if this fails, the archive is incomplete.
    if (archive_write_close(uit.get()) != ARCHIVE_OK) return mislukt(fout, uit.get());
    return true;
}

} // namespace

namespace Pakket {

// Yields an object with "versie" and a "linux" object holding "zip" and "zipSha256". QJsonObject
// sorts the keys, so "linux" comes before "versie".
QByteArray lijst(const QString& versie, const QString& zipUrl, const QString& sha256) {
    const QJsonObject bouw{{"zip", zipUrl}, {"zipSha256", sha256}};
    return QJsonDocument(QJsonObject{{"versie", versie}, {"linux", bouw}}).toJson();
}

} // namespace Pakket
