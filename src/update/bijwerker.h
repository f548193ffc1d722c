#pragma once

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

// Keeps Brimvel up to date: reads the manifest on the website 30 seconds after
// launch and every six hours after that, downloads and verifies a newer
// version into its working folder, and swaps it in when Brimvel quits (or at
// the next launch). Everything runs on the main thread; the two fetches (the
// manifest, the archive) each run a brimvel-haal process, so that Brimvel itself
// loads no network library.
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

private:
    struct Uitkomst;
    QCoro::Task<Uitkomst> zoek();
    QCoro::Task<Uitkomst> haal(QString versie, QUrl zip, QString sha256);
    QCoro::Task<std::optional<QString>> download(QUrl url, QString naar);
    QCoro::Task<std::optional<QString>> vraag(QUrl url, QString bestand);
    QString haalPad() const;
    bool probeerKlaarstaande(const QString& opgeslagen);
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
    // Holds the running fetch helper, so that it ends with the Bijwerker and no check goes on after it.
    std::unique_ptr<QObject> helpers_;
};
