#include "update/handtekening.h"

#include "update/bibliotheek.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The listing's first line names its format. Format 2 adds the line of the folder itself, so that
// its mode is signed too, and leaves out both signature files. Format 1 is still signed beside it
// (its listing holds the format-2 signature as a file), so that a Brimvel that knows only format 1
// can still install a release signed now; it is never accepted on its own.
QByteArray kop(int formaat) {
    return "brimvel-inhoud " + QByteArray::number(formaat) + '\n';
}
// A signature file is one line of Base64; anything larger is not one.
constexpr qint64 maxHandtekening = 4096;

// The functions of OpenSSL's crypto library used here.
// clang-format off
#define BRIMVEL_CRYPTO(X) \
    X(BIO_ctrl) \
    X(BIO_free) \
    X(BIO_new) \
    X(BIO_new_mem_buf) \
    X(BIO_s_mem) \
    X(EVP_DigestSign) \
    X(EVP_DigestSignInit) \
    X(EVP_DigestVerify) \
    X(EVP_DigestVerifyInit) \
    X(EVP_MD_CTX_free) \
    X(EVP_MD_CTX_new) \
    X(EVP_PKEY_CTX_free) \
    X(EVP_PKEY_CTX_new_id) \
    X(EVP_PKEY_free) \
    X(EVP_PKEY_get_id) \
    X(EVP_PKEY_get_raw_public_key) \
    X(EVP_PKEY_keygen) \
    X(EVP_PKEY_keygen_init) \
    X(EVP_PKEY_new_raw_public_key) \
    X(PEM_read_bio_PrivateKey) \
    X(PEM_write_bio_PrivateKey)
// clang-format on

// OpenSSL's crypto library, opened at the first signature. Its ABI version fixes the functions it
// has, so it is usable once all of them are found.
struct Crypto {
    Bibliotheek bibliotheek{BRIMVEL_LIBCRYPTO};
#define BRIMVEL_VELD(f) decltype(&::f) f = bibliotheek.functie<std::remove_pointer_t<decltype(&::f)>>(#f);
    BRIMVEL_CRYPTO(BRIMVEL_VELD)
#undef BRIMVEL_VELD
    bool bruikbaar() const {
#define BRIMVEL_GEVONDEN(f) &&f
        return true BRIMVEL_CRYPTO(BRIMVEL_GEVONDEN);
#undef BRIMVEL_GEVONDEN
    }
};

// The library, or nothing with `fout` set.
const Crypto* libcrypto(QString* fout = nullptr) {
    static const Crypto c;
    if (c.bruikbaar()) return &c;
    if (fout)
        *fout = "libcrypto: " +
                (c.bibliotheek.fout().isEmpty() ? QStringLiteral("onvolledig") : c.bibliotheek.fout());
    return nullptr;
}

using Sleutel = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
struct SluitMap {
    void operator()(DIR* d) const { closedir(d); }
};
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// A path as one word of the listing: bytes outside printable ASCII, the space
// and "%" become %XX, so every name, also one with a line feed, stays on its line.
QByteArray woord(const QByteArray& pad) {
    return pad.toPercentEncoding("/!\"#$&'()*+,:;<=>?@[\\]^`{|}~");
}

QString systeemFout(const QByteArray& pad) {
    return QString::fromLocal8Bit(strerror(errno)) + ": " + QFile::decodeName(pad);
}

// The SHA-256 of an open file. Read, not mapped: a mapping of a file with holes on a full file
// system raises SIGBUS, where a read fails with an error.
std::optional<QByteArray> digest(int fd) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> blok(size_t(1) << 16);
    for (;;) {
        const ssize_t n = read(fd, blok.data(), blok.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        hash.addData(QByteArrayView(blok.data(), n));
    }
    return hash.result().toHex();
}

QByteArray modus(mode_t m) {
    return QByteArray::number(unsigned(m & 07777), 8);
}

struct Regel {
    QByteArray pad;
    QByteArray tekst;
};

// One line for the entry at `rel` below `basis`; nothing with `fout` set when
// it cannot be listed.
std::optional<QByteArray> regel(const QByteArray& basis, const QByteArray& rel, const struct stat& st,
                                QString* fout) {
    const QByteArray vol = basis + '/' + rel;
    if (S_ISDIR(st.st_mode)) return "d " + modus(st.st_mode) + " - " + woord(rel) + '\n';
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> doel(size_t(std::max<off_t>(st.st_size, 0)) + 2);
        const ssize_t n = readlink(vol.constData(), doel.data(), doel.size());
        if (n < 0 || size_t(n) >= doel.size()) {
            if (fout) *fout = systeemFout(vol);
            return std::nullopt;
        }
        const QByteArray doelHash =
            QCryptographicHash::hash(QByteArrayView(doel.data(), n), QCryptographicHash::Sha256).toHex();
        return "l " + modus(st.st_mode) + ' ' + doelHash + ' ' + woord(rel) + '\n';
    }
    if (!S_ISREG(st.st_mode)) {
        if (fout) *fout = "geen gewoon bestand: " + QFile::decodeName(vol);
        return std::nullopt;
    }
    const int fd = open(vol.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat open_st {};
    if (fd < 0 || fstat(fd, &open_st) != 0 || !S_ISREG(open_st.st_mode)) {
        if (fout) *fout = systeemFout(vol);
        if (fd >= 0) close(fd);
        return std::nullopt;
    }
    const std::optional<QByteArray> hash = digest(fd);
    close(fd);
    if (!hash) {
        if (fout) *fout = systeemFout(vol);
        return std::nullopt;
    }
    return "f " + modus(open_st.st_mode) + ' ' + *hash + ' ' + woord(rel) + '\n';
}

// Takes the group and other write bits off the folder and everything in it (links excepted).
bool zonderSchrijfrechtAnderen(const QByteArray& pad, QString* fout) {
    struct stat st {};
    if (lstat(pad.constData(), &st) != 0) {
        if (fout) *fout = systeemFout(pad);
        return false;
    }
    if (S_ISLNK(st.st_mode)) return true;
    if ((st.st_mode & 022) != 0 && chmod(pad.constData(), st.st_mode & 07755) != 0) {
        if (fout) *fout = systeemFout(pad);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) return true;
    std::unique_ptr<DIR, SluitMap> dir(opendir(pad.constData()));
    if (!dir) {
        if (fout) *fout = systeemFout(pad);
        return false;
    }
    while (const dirent* e = readdir(dir.get())) {
        const QByteArray naam(e->d_name);
        if (naam == "." || naam == "..") continue;
        if (!zonderSchrijfrechtAnderen(pad + '/' + naam, fout)) return false;
    }
    return true;
}

Sleutel leesPrive(const Crypto& c, const QByteArray& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(c.BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                  c.BIO_free);
    Sleutel sleutel(bio ? c.PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
                    c.EVP_PKEY_free);
    if (sleutel && c.EVP_PKEY_get_id(sleutel.get()) != EVP_PKEY_ED25519) sleutel.reset();
    return sleutel;
}

} // namespace

namespace Handtekening {

namespace {

std::optional<QByteArray> lijstVan(const QString& map, int formaat, QString* fout) {
    const QByteArray basis = QFile::encodeName(map);
    struct stat top {};
    if (lstat(basis.constData(), &top) != 0 || !S_ISDIR(top.st_mode)) {
        if (fout) *fout = systeemFout(basis);
        return std::nullopt;
    }
    std::vector<Regel> regels;
    std::vector<QByteArray> open{QByteArray()}; // folders still to read, relative to `basis`
    while (!open.empty()) {
        const QByteArray rel = std::move(open.back());
        open.pop_back();
        const QByteArray vol = rel.isEmpty() ? basis : basis + '/' + rel;
        std::unique_ptr<DIR, SluitMap> dir(opendir(vol.constData()));
        if (!dir) {
            if (fout) *fout = systeemFout(vol);
            return std::nullopt;
        }
        while (const dirent* e = readdir(dir.get())) {
            const QByteArray naam(e->d_name);
            if (naam == "." || naam == "..") continue;
            const QByteArray kind = rel.isEmpty() ? naam : rel + '/' + naam;
            if (kind == Handtekening::bestand || (formaat >= 2 && kind == Handtekening::bestandModi))
                continue;
            struct stat st {};
            if (fstatat(dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (fout) *fout = systeemFout(basis + '/' + kind);
                return std::nullopt;
            }
            std::optional<QByteArray> tekst = regel(basis, kind, st, fout);
            if (!tekst) return std::nullopt;
            regels.push_back({kind, std::move(*tekst)});
            if (S_ISDIR(st.st_mode)) open.push_back(kind);
        }
    }
    std::sort(regels.begin(), regels.end(), [](const Regel& a, const Regel& b) { return a.pad < b.pad; });
    QByteArray uit = kop(formaat);
    if (formaat >= 2) uit += "d " + modus(top.st_mode) + " - .\n";
    for (const Regel& r : regels)
        uit += r.tekst;
    return uit;
}

// The Ed25519 signature of `lijst`, Base64 with a line feed, written to `pad`.
bool schrijfHandtekening(const Crypto& c, EVP_PKEY* sleutel, const QByteArray& lijst, const QString& pad,
                         QString* fout) {
    Context ctx(c.EVP_MD_CTX_new(), c.EVP_MD_CTX_free);
    QByteArray handtekening(64, '\0');
    size_t lengte = size_t(handtekening.size());
    if (!ctx || c.EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, sleutel) != 1 ||
        c.EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(handtekening.data()), &lengte,
                         reinterpret_cast<const unsigned char*>(lijst.constData()),
                         size_t(lijst.size())) != 1) {
        if (fout) *fout = "ondertekenen mislukt";
        return false;
    }
    handtekening.truncate(qsizetype(lengte));
    QSaveFile uit(pad);
    if (!uit.open(QIODevice::WriteOnly) || uit.write(handtekening.toBase64() + '\n') < 0 || !uit.commit()) {
        if (fout) *fout = uit.errorString();
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> inhoud(const QString& map, QString* fout) {
    return lijstVan(map, 2, fout);
}

bool teken(const QString& map, const QByteArray& priveSleutelPem, QString* fout) {
    const Crypto* bib = libcrypto(fout);
    if (!bib) return false;
    const Crypto& c = *bib;
    const Sleutel sleutel = leesPrive(c, priveSleutelPem);
    if (!sleutel) {
        if (fout) *fout = "geen Ed25519-sleutel";
        return false;
    }
    // A release holds nothing that another user could change; the updater strips those bits
    // when it unpacks and installs, so the signed modes must be without them too.
    if (!zonderSchrijfrechtAnderen(QFile::encodeName(map), fout)) return false;
    // Format 2 first: the format-1 listing holds its signature file.
    const std::optional<QByteArray> lijst = lijstVan(map, 2, fout);
    if (!lijst || !schrijfHandtekening(c, sleutel.get(), *lijst, map + '/' + bestandModi, fout)) return false;
    const std::optional<QByteArray> oud = lijstVan(map, 1, fout);
    return oud && schrijfHandtekening(c, sleutel.get(), *oud, map + '/' + bestand, fout);
}

bool klopt(const QString& map, const QByteArray& publiekeSleutel, int formaat) {
    if (publiekeSleutel.size() != 32 || (formaat != 1 && formaat != 2)) return false;
    // The signature must be a plain file of the folder itself, not a link to elsewhere.
    const QByteArray pad = QFile::encodeName(map + '/' + (formaat == 2 ? bestandModi : bestand));
    const int fd = open(pad.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return false;
    }
    const QByteArray tekst = f.read(maxHandtekening + 1);
    if (tekst.size() > maxHandtekening) return false;
    const auto gelezen =
        QByteArray::fromBase64Encoding(tekst.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!gelezen || gelezen.decoded.size() != 64) return false;

    const std::optional<QByteArray> lijst = lijstVan(map, formaat, nullptr);
    if (!lijst) return false;
    // Without the library nothing is taken for signed.
    const Crypto* bib = libcrypto();
    if (!bib) return false;
    const Crypto& c = *bib;
    Sleutel sleutel(
        c.EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                      reinterpret_cast<const unsigned char*>(publiekeSleutel.constData()),
                                      size_t(publiekeSleutel.size())),
        c.EVP_PKEY_free);
    Context ctx(c.EVP_MD_CTX_new(), c.EVP_MD_CTX_free);
    return sleutel && ctx &&
           c.EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, sleutel.get()) == 1 &&
           c.EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(gelezen.decoded.constData()),
                              size_t(gelezen.decoded.size()),
                              reinterpret_cast<const unsigned char*>(lijst->constData()),
                              size_t(lijst->size())) == 1;
}

Sleutelpaar maakSleutelpaar() {
    const Crypto* bib = libcrypto();
    if (!bib) return {};
    const Crypto& c = *bib;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        c.EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), c.EVP_PKEY_CTX_free);
    EVP_PKEY* ruw = nullptr;
    if (!ctx || c.EVP_PKEY_keygen_init(ctx.get()) != 1 || c.EVP_PKEY_keygen(ctx.get(), &ruw) != 1) return {};
    Sleutel sleutel(ruw, c.EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(c.BIO_new(c.BIO_s_mem()), c.BIO_free);
    if (!bio ||
        c.PEM_write_bio_PrivateKey(bio.get(), sleutel.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    // BIO_get_mem_data, a macro over BIO_ctrl.
    const long lengte = c.BIO_ctrl(bio.get(), BIO_CTRL_INFO, 0, &data);
    const QByteArray pem(data, lengte);
    return {pem, publiekVan(pem).value_or(QByteArray())};
}

std::optional<QByteArray> publiekVan(const QByteArray& priveSleutelPem) {
    const Crypto* bib = libcrypto();
    if (!bib) return std::nullopt;
    const Crypto& c = *bib;
    const Sleutel sleutel = leesPrive(c, priveSleutelPem);
    if (!sleutel) return std::nullopt;
    QByteArray publiek(32, '\0');
    size_t lengte = size_t(publiek.size());
    if (c.EVP_PKEY_get_raw_public_key(sleutel.get(), reinterpret_cast<unsigned char*>(publiek.data()),
                                      &lengte) != 1 ||
        lengte != 32)
        return std::nullopt;
    return publiek;
}

} // namespace Handtekening
