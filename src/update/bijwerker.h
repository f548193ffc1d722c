#pragma once

#include "basis/wachtlijst.h"
#include "update/uitpakken.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QTimer;
namespace Wissel {
class Slot;
}

// Keeps Brimvel up to date: reads the manifest on the website 30 seconds after
// launch and every six hours after that, downloads and verifies a newer
// version into its working folder, and swaps it in when Brimvel quits (or at
// the next launch). The checks run on the main thread and only wait there: the
// two fetches (the manifest, the archive) each run a brimvel-haal process, so
// that Brimvel itself loads no network library, and the digest, the unpacking
// and the signature check run on a worker thread.
class Bijwerker {
public:
    using Melder = std::function<void(const QString&)>;

    struct Opties {
        QString origin;                // the update origin, without a trailing "/"
        QString map;                   // the working folder
        std::optional<QString> bundel; // the running application folder; none: nothing to swap
        QByteArray sleutel;            // the public key updates are signed with (32 raw bytes)
        qint64 pid = 0;                // the running process, which the swap waits for
        QString shell = QStringLiteral("/bin/sh");
        std::chrono::milliseconds eerste{30'000};     // launch to the first check
        std::chrono::milliseconds daarna{21'600'000}; // between later checks
        std::chrono::milliseconds wachttijd{60'000};  // a request that stalls this long fails
        // A request that has not ended this long after it began fails, however it trickles.
        std::chrono::milliseconds uiterlijk{90'000};         // the manifest
        std::chrono::milliseconds uiterlijkArchief{900'000}; // the archive
        qint64 maxLijst = 256 << 10;                         // bytes of a manifest
        qint64 maxArchief = qint64(32) << 20;                // bytes of an archive
        // The application is about 2 MB in a handful of files; an archive that unpacks to
        // far more is not one of its releases.
        Uitpakken::Grenzen grenzen{.bytes = qint64(64) << 20, .stukken = 2000};
        QString haal; // the program that fetches (brimvel-haal); empty: the one beside the running program
    };

    // The one instance of the application, made on first use.
    static Bijwerker& shared();
    // What the application's updater uses: the built-in update origin (or an
    // override of it in the environment), the cache folder, the folder that
    // holds the running executable and the built-in key.
    static Opties standaard();
    // The origin updates come from: BRIMVEL_UPDATE_SITE when it is an https
    // origin or one on loopback, the build setting otherwise.
    static QString updateSite();

    explicit Bijwerker(Opties opties);
    ~Bijwerker();
    Bijwerker(const Bijwerker&) = delete;
    Bijwerker& operator=(const Bijwerker&) = delete;

    // Called once at launch. True: a version that stood ready is being
    // installed and Brimvel is quitting, so nothing else may start. False:
    // launch normally; the checks are scheduled.
    bool start();
    // One check. `meld`: the teacher asked, so the outcome is told. True when
    // at the end a version stands ready.
    QCoro::Task<bool> kijk(bool meld);
    // Ends a running check at once (Brimvel quits): its fetch is stopped, its files removed,
    // and no further check starts.
    void stop();
    // Starts the swap of the ready version and quits. False when nothing was
    // installed (no ready version, or the folder cannot be changed).
    bool installeer();

    // The running version: the application folder's version, "0" without one.
    QString huidig() const;
    std::optional<QString> klaarVersie() const { return klaarVersie_; }
    std::optional<QString> klaarApp() const { return klaarApp_; }
    bool bezig() const { return bezig_; }
    QTimer* klok() const { return klok_.get(); }
    const Opties& opties() const { return opties_; }

    static bool nieuwer(const QString& a, const QString& b);
    // Whether the folder at `app` is this application, exactly version
    // `versie`, signed with the updater's key.
    bool controleer(const QString& app, const QString& versie) const;

    // Shows an already translated notice; set by the application.
    void zetMelder(Melder melder) { melder_ = std::move(melder); }
    // Asks the application to quit; set by the application.
    void zetAfsluiter(std::function<void()> afsluiter) { afsluiter_ = std::move(afsluiter); }
    // Called when a version has just become ready (the tray menu shows its install item).
    std::function<void()> opKlaar;

    struct Uitkomst;

private:
    QCoro::Task<Uitkomst> zoek();
    QCoro::Task<Uitkomst> haal(QString versie, QUrl zip, QString sha256);
    QCoro::Task<std::optional<QString>> download(QUrl url, QString naar);
    QCoro::Task<std::optional<QString>> vraag(QUrl url, QString bestand, qint64 hooguit,
                                              std::chrono::milliseconds uiterlijk);
    template <typename R> QCoro::Task<std::optional<R>> opDraad(const std::function<R()>& werk);
    QString haalPad() const;
    bool probeerKlaarstaande(const QString& opgeslagen);
    bool installeerMislukt(const QString& reden);
    void herstel();
    void ruimOp() const;
    QString mislukteVersie() const;
    void plan();
    QCoro::Task<> eersteRonde();
    void meld(const QString& tekst) const;

    Opties opties_;
    std::optional<QString> identiteit_;
    QString huidig_;
    std::unique_ptr<QTimer> klok_;
    bool bezig_ = false;
    std::optional<QString> klaarVersie_;
    std::optional<QString> klaarApp_;
    Melder melder_;
    std::function<void()> afsluiter_;
    // Held shared while Brimvel runs from its folder, so that no other Brimvel swaps it.
    std::unique_ptr<Wissel::Slot> slot_;
    bool gestopt_ = false;
    QString verteld_; // the version whose failed install the teacher was told of in this run
    // Holds the running fetch helper and what tells of its end and of the worker's, so that they
    // end with the Bijwerker.
    std::unique_ptr<QObject> helpers_;
    // What a check waits for (a helper process, a worker thread); broken off by `stop()`.
    Wachtlijst wacht_;
};
