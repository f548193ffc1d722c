/*
 * Test helpers that build bundle folders on disk, pack entries into zip archives with libarchive,
 * and produce package lists through Pakket. A bundle gets an Info.plist, then an executable under
 * Contents/Linux, and is signed only after both files exist. Failures are reported as gtest
 * assertions, which return early from the helper that hit them.
 */
#include "bundels.h"

#include "pakket.h"
#include "update/infoplist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <memory>

namespace Bundels {

// The key pair is generated lazily on the first call and the same object is returned by reference
// on every later call.
const Handtekening::Sleutelpaar& sleutels() {
    static const Handtekening::Sleutelpaar paar = Handtekening::maakSleutelpaar();
    return paar;
}

// A file that cannot be opened yields an empty array, the same result as an empty file.
QByteArray lees(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schrijf(const QString& pad, const QByteArray& inhoud) {
    // Parent folders are created first so that nested bundle paths can be written.
    QDir().mkpath(QFileInfo(pad).path());
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pad.toStdString();
    f.write(inhoud);
}

void maak(const QString& map, const Vorm& b) {
    QHash<QString, QString> info{{"CFBundleExecutable", "brimvel"},
                                 {"CFBundleShortVersionString", b.versie},
                                 {"CFBundleName", "Brimvel"}};
    // When identiteit is empty the identifier key is left out entirely.
    if (!b.identiteit.isEmpty()) info.insert("CFBundleIdentifier", b.identiteit);
    schrijf(map + "/Contents/Info.plist", InfoPlist::schrijf(info));
    const QString programma = map + "/Contents/Linux/brimvel";
    schrijf(programma, b.programma);
    // Execute bits for owner, group and others are added to whatever permissions the file already
    // has.
    QFile::setPermissions(programma, QFile::permissions(programma) | QFileDevice::ExeOwner |
                                         QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // Signing is skipped when no private key is given.
    if (!b.prive.isEmpty()) {
        QString fout;
        ASSERT_TRUE(Handtekening::teken(map, b.prive, &fout)) << fout.toStdString();
    }
}

void schrijfZip(const QString& zip, const QList<Stuk>& stukken) {
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(a.get());
    ASSERT_EQ(archive_write_open_filename(a.get(), QFile::encodeName(zip).constData()), ARCHIVE_OK);
    for (const Stuk& s : stukken) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(),
                                                                        &archive_entry_free);
        archive_entry_copy_pathname(e.get(), s.pad.constData());
        // 'd' makes a folder and 'l' a symlink whose target is inhoud. Any other value makes a
        // regular file sized to inhoud.
        switch (s.soort) {
        case 'd':
            archive_entry_set_filetype(e.get(), AE_IFDIR);
            break;
        case 'l':
            archive_entry_set_filetype(e.get(), AE_IFLNK);
            archive_entry_copy_symlink(e.get(), s.inhoud.constData());
            break;
        default:
            archive_entry_set_filetype(e.get(), AE_IFREG);
            archive_entry_set_size(e.get(), s.inhoud.size());
        }
        archive_entry_set_perm(e.get(), s.modus);
        // Warnings from the header write are tolerated; only worse results fail.
        ASSERT_GE(archive_write_header(a.get(), e.get()), ARCHIVE_WARN) << archive_error_string(a.get());
        // File data is written only for entries of kind 'f'.
        if (s.soort == 'f') archive_write_data(a.get(), s.inhoud.constData(), size_t(s.inhoud.size()));
    }
    ASSERT_EQ(archive_write_close(a.get()), ARCHIVE_OK);
}

QByteArray lijst(const QString& versie, const QString& zipUrl, const QString& sha256) {
    return Pakket::lijst(versie, zipUrl, sha256);
}

} // namespace Bundels
