#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The application folder's signature: Contents/Signature holds an Ed25519
// signature (Base64) over a canonical listing of every other entry in the
// folder, with its kind, permission bits and content digest. A folder counts
// as signed when the listing rebuilt from the folder as it is now carries a
// valid signature of the given public key: nothing added, removed or changed.
namespace Handtekening {

inline constexpr const char* bestand = "Contents/Signature";

// The listing of the folder at `map`: a line with the folder's own mode, then
// one line per directory, file and symbolic link below it (links are listed,
// never followed), sorted by path.
// Nothing when the folder holds something else (a device, a pipe) or an
// entry cannot be read; `fout` then says what.
std::optional<QByteArray> inhoud(const QString& map, QString* fout = nullptr);

// Writes Contents/Signature for the folder with a private key in PEM form,
// after taking the group and other write bits off everything in it.
bool teken(const QString& map, const QByteArray& priveSleutelPem, QString* fout = nullptr);

// Whether the folder is signed by the holder of `publiekeSleutel` (32 raw bytes).
bool klopt(const QString& map, const QByteArray& publiekeSleutel);

// Key pairs, for the signing tool and for tests.
struct Sleutelpaar {
    QByteArray prive;   // PEM
    QByteArray publiek; // 32 raw bytes
};
Sleutelpaar maakSleutelpaar();
// The public half of a private key in PEM form; nothing when it is no Ed25519 key.
std::optional<QByteArray> publiekVan(const QByteArray& priveSleutelPem);

} // namespace Handtekening
