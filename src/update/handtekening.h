#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The application folder's signature: Contents/Signature2 holds an Ed25519
// signature (Base64) over a canonical listing of the folder and every other
// entry in it, with its kind, permission bits and content digest. A folder counts
// as signed when the listing rebuilt from the folder as it is now carries a
// valid signature of the given public key: nothing added, removed or changed.
namespace Handtekening {

// The signature over the listing of every entry with its mode, the folder's own included.
inline constexpr const char* bestandModi = "Contents/Signature2";
// The signature over the earlier listing without the folder's own mode, which Brimvel versions
// before the one that added the other read; never accepted on its own.
inline constexpr const char* bestand = "Contents/Signature";

// The listing of the folder at `map`: a line with the folder's own mode, then
// one line per directory, file and symbolic link below it (links are listed,
// never followed), sorted by path.
// Nothing when the folder holds something else (a device, a pipe) or an
// entry cannot be read; `fout` then says what.
std::optional<QByteArray> inhoud(const QString& map, QString* fout = nullptr);

// Writes both signature files for the folder with a private key in PEM form,
// after taking the group and other write bits off everything in it.
bool teken(const QString& map, const QByteArray& priveSleutelPem, QString* fout = nullptr);

// Whether the folder is signed by the holder of `publiekeSleutel` (32 raw bytes). `formaat` 1
// checks the earlier signature instead, as Brimvel versions before format 2 do.
bool klopt(const QString& map, const QByteArray& publiekeSleutel, int formaat = 2);

// Key pairs, for the signing tool and for tests.
struct Sleutelpaar {
    QByteArray prive;   // PEM
    QByteArray publiek; // 32 raw bytes
};
Sleutelpaar maakSleutelpaar();
// The public half of a private key in PEM form; nothing when it is no Ed25519 key.
std::optional<QByteArray> publiekVan(const QByteArray& priveSleutelPem);

} // namespace Handtekening
