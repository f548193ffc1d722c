// How long an update check keeps the event loop from the teacher: the longest gap between turns
// of the event loop (a timer asking to fire every millisecond) during one whole check against the
// stand-in website, for a normal release beside what a hostile or broken website may serve: a
// zip bomb (1 GiB of zeros), an archive of 100,000 entries and a manifest of 512 MiB (sent
// without a length, as fast as it is taken). Target: every longest stall under 16 ms (one frame).
// "busy" is the main thread's own work during the longest stall; the rest of it the main thread
// waited for a processor.
//   QT_QPA_PLATFORM=offscreen build/bench/bijwerk_bench
#include "basis/log.h"
#include "hapering.h"
#include "pakket.h"
#include "platform/opslag.h"
#include "support/proefsite.h"
#include "support/thuis.h"
#include "update/bijwerker.h"
#include "update/handtekening.h"
#include "update/infoplist.h"
#include "update/vingerafdruk.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Makes the parent folders first, so paths deep inside a bundle such as Contents/Linux can be
// written into an empty tree; a failed open or a short write stops the whole run through qFatal
// rather than measuring against a half-written file.
void schrijf(const QString& pad, const QByteArray& inhoud) {
    QDir().mkpath(QFileInfo(pad).path());
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhoud) != inhoud.size())
        qFatal("kan %s niet schrijven", qPrintable(pad));
}

// An application folder of `versie`, signed, of about the size of the real one.
void maakApp(const QString& map, const QString& versie, const QByteArray& prive, qsizetype grootte) {
    // The running bundle gets version 1.4.2 here, and each offered build gets a higher one, so
    // every check finds something to fetch.
    schrijf(map + "/Contents/Info.plist", InfoPlist::schrijf({{"CFBundleExecutable", "brimvel"},
                                                              {"CFBundleIdentifier", "nl.brimvel.Brimvel"},
                                                              {"CFBundleShortVersionString", versie}}));
    schrijf(map + "/Contents/Linux/brimvel", "#!/bin/sh\n");
    QFile::setPermissions(map + "/Contents/Linux/brimvel",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The library is filled with pseudo-random words from the fixed seed 1, so every run writes
    // the same bytes and the zip cannot shrink them much; for 2 << 20 bytes that is 524,288 words
    // of four bytes.
    QByteArray groot(grootte, Qt::Uninitialized);
    QRandomGenerator gen(1);
    gen.fillRange(reinterpret_cast<quint32*>(groot.data()), groot.size() / 4);
    schrijf(map + "/Contents/Linux/libbrimvel.so", groot);
    QString fout;
    // Signing runs on the finished folder, after every file above is in place; if it fails, the
    // run stops with the reason left in `fout`.
    if (!Handtekening::teken(map, prive, &fout)) qFatal("ondertekenen: %s", qPrintable(fout));
}

// A zip archive whose entries `vul` writes.
void zip(const QString& pad, const std::function<void(archive*)>& vul) {
    // The archive is freed by the unique_ptr on every way out of this function, including an
    // exception thrown from `vul`.
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(a.get());
    // Deflate squeezes long runs of zeros very hard, which is what turns the 1 GiB entry into a
    // small download.
    archive_write_zip_set_compression_deflate(a.get());
    archive_write_open_filename(a.get(), QFile::encodeName(pad).constData());
    vul(a.get());
    archive_write_close(a.get());
}

// Writes one regular entry of `grootte` zero bytes in 1 MiB chunks: 1 << 30 takes 1,024 chunks,
// and a size of 0 writes the header alone, because the loop never runs.
void stuk(archive* a, const QByteArray& naam, qint64 grootte) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), &archive_entry_free);
    archive_entry_copy_pathname(e.get(), naam.constData());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), grootte);
    archive_write_header(a, e.get());
    const QByteArray nullen(1 << 20, '\0');
    for (qint64 over = grootte; over > 0; over -= nullen.size())
        archive_write_data(a, nullen.constData(), size_t(std::min<qint64>(over, nullen.size())));
}

// A website whose every answer is `lengte` spaces with no length announced, sent as fast as it is taken.
class StroomSite {
public:
    // The address is zeroed, so the port is 0 and the kernel picks a free one; getsockname then
    // reads back the port it chose into `origin_`.
    explicit StroomSite(qint64 lengte) : lengte_(lengte) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof(adres);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&adres), n) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&adres), &n) != 0)
            qFatal("geen poort");
        origin_ = "http://127.0.0.1:" + QString::number(ntohs(adres.sin_port));
        // One thread serves the connections one after another. Each reply has no Content-Length
        // and says Connection: close, so the client only learns the body has ended when the socket
        // is closed.
        draad_ = std::thread([this] {
            for (;;) {
                const int c = accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                const char kop[] =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
                send(c, kop, sizeof kop - 1, MSG_NOSIGNAL);
                const QByteArray blok(1 << 16, ' ');
                // The loop ends early when the destructor sets `stop_`, or when send fails because
                // the client has hung up, so the thread goes back to accept.
                for (qint64 over = lengte_; over > 0 && !stop_; over -= blok.size())
                    if (send(c, blok.constData(), size_t(std::min<qint64>(over, blok.size())),
                             MSG_NOSIGNAL) <= 0)
                        break;
                close(c);
            }
        });
    }
    // The order matters. `stop_` ends any send loop, and shutdown makes the blocked accept fail on
    // Linux, so the thread returns. Join comes before close, so the thread never touches a closed
    // descriptor.
    ~StroomSite() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        draad_.join();
        close(fd_);
    }
    QString origin() const { return origin_; }

private:
    qint64 lengte_;
    int fd_ = -1;
    QString origin_;
    // Atomic, because the main thread writes it while the serving thread reads it.
    std::atomic<bool> stop_{false};
    std::thread draad_;
};

// All times are in milliseconds: `hapering` is the longest stall, `bezig` is the main thread's CPU
// time within it, and `duur` is the whole check.
struct Uitslag {
    double hapering = 0;
    double bezig = 0;
    double duur = 0;
    QString wat;
};

// The log and the update folder are removed first, so no case reuses what an earlier case
// downloaded or logged. The Hapering is made before kijk starts, so its timer spans the whole
// check. The loop turns until the callback sets `klaar`, and `context` bounds how long that
// connection lives.
Uitslag meet(const Bijwerker::Opties& opties) {
    QFile::remove(Log::pad());
    QDir(opties.map).removeRecursively();
    Bijwerker b(opties);
    Uitslag u;
    bool klaar = false;
    QElapsedTimer klok;
    klok.start();
    Hapering hapering;
    QObject context;
    QCoro::connect(b.kijk(false), &context, [&](bool) { klaar = true; });
    while (!klaar)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Counts the stretch from the timer's last turn to the end of the check, so a stall at the
    // very end is included.
    hapering.tik();
    u.duur = klok.nsecsElapsed() / 1e6;
    u.hapering = hapering.langsteMs();
    u.bezig = hapering.bezigMs();
    QFile log(Log::pad());
    if (log.open(QIODevice::ReadOnly))
        u.wat = QString::fromUtf8(log.readAll()).trimmed().section(u'\n', -1).mid(22);
    return u;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir thuis;
    eigenThuis(thuis);
    QCoreApplication app(argc, argv);
    GeheugenOpslag opslag;
    // The in-memory store stays registered until the end of main, where it is unregistered before
    // `opslag` goes out of scope.
    Opslag::gebruik(&opslag);

    const QString downloads = thuis.path() + "/downloads";
    QDir().mkpath(downloads);
    // The test site serves the `downloads` folder, which is where `bied` puts every zip and
    // manifest.
    ProefsiteProces site({"--downloads", downloads});
    if (!site.draait()) qFatal("de proefsite start niet");
    const Handtekening::Sleutelpaar sleutels = Handtekening::maakSleutelpaar();
    const QString lopend = thuis.path() + "/app/Brimvel.app";
    maakApp(lopend, "1.4.2", sleutels.prive, 1 << 10);

    Bijwerker::Opties o;
    o.origin = site.origin();
    o.map = thuis.path() + "/cache/Brimvel/update";
    o.bundel = lopend;
    o.sleutel = sleutels.publiek;
    o.pid = 999'999'999;
    o.shell = "/bin/true";
    o.haal = BRIMVEL_HAAL;

    // The zip must exist before the manifest is written, since the manifest carries the zip's
    // SHA-256. If hashing fails, an empty hash is listed.
    const auto bied = [&](const QString& versie, const std::function<void(const QString&)>& maakZip) {
        const QString pad = downloads + "/Brimvel-" + versie + "-linux.zip";
        maakZip(pad);
        schrijf(downloads + "/brimvel.json",
                Pakket::lijst(versie, site.origin() + "/downloads/Brimvel-" + versie + "-linux.zip",
                              Vingerafdruk::sha256(pad).value_or("")));
    };

    // 512 << 20 is 536,870,912 bytes. The server starts here, but only the last case points
    // `o.origin` at it.
    StroomSite stroom(qint64(512) << 20);
    struct Geval {
        const char* naam;
        std::function<void()> zet;
    };
    // The cases run in order and share `o` and the downloads folder. The last case changes
    // `o.origin` for good, so it has to stay last.
    const Geval gevallen[] = {
        {"normal release (2 MB)",
         [&] {
             bied("1.5.0", [&](const QString& pad) {
                 const QString map = thuis.path() + "/bouw/Brimvel.app";
                 maakApp(map, "1.5.0", sleutels.prive, 2 << 20);
                 Pakket::inpakken(map, pad);
             });
         }},
        {"zip bomb (1 GiB of zeros)",
         [&] {
             bied("1.6.0", [](const QString& pad) {
                 zip(pad, [](archive* a) { stuk(a, "Brimvel.app/bom", qint64(1) << 30); });
             });
         }},
        {"100,000 entries",
         [&] {
             bied("1.7.0", [](const QString& pad) {
                 zip(pad, [](archive* a) {
                     for (int i = 0; i < 100'000; ++i)
                         stuk(a, "Brimvel.app/" + QByteArray::number(i), 0);
                 });
             });
         }},
        {"manifest of 512 MiB", [&] { o.origin = stroom.origin(); }},
    };
    std::printf("%-28s %12s %12s %10s  %s\n", "check", "stall (ms)", "busy (ms)", "took (ms)", "outcome");
    for (const Geval& g : gevallen) {
        g.zet();
        const Uitslag u = meet(o);
        std::printf("%-28s %12.1f %12.1f %10.0f  %s\n", g.naam, u.hapering, u.bezig, u.duur,
                    qPrintable(u.wat.isEmpty() ? QStringLiteral("-") : u.wat));
        std::fflush(stdout);
    }
    // Unregisters the store while `opslag` is still alive.
    Opslag::gebruik(nullptr);
    return 0;
}
