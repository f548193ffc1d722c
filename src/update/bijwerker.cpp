#include "update/bijwerker.h"

#include "basis/instellingen.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "basis/versie.h"
#include "platform/mappen.h"
#include "update/bundel.h"
#include "update/handtekening.h"
#include "update/lijst.h"
#include "update/uitpakken.h"
#include "update/versies.h"
#include "update/vingerafdruk.h"
#include "update/wissel.h"
#include "update/wisselscript.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QPromise>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>
#include <unistd.h>

struct Bijwerker::Uitkomst {
    enum Soort {
        geen,       // nothing newer, or nothing usable: no update
        fout,       // a step failed: `reden` says which
        geweigerd,  // the archive or the application in it is not what was announced: `reden` is the log line
        klaar,      // `versie` stands ready in `app`
        afgebroken, // Brimvel quits: nothing more is done or told
    };
    Soort soort = geen;
    QString reden;
    QString versie;
    QString app;
};

Bijwerker& Bijwerker::shared() {
    // Lives as long as the process: its timers and network access must not be torn down
    // after the application object is gone.
    static Bijwerker* een = [] {
        auto* b = new Bijwerker(standaard());
        // A check that runs when Brimvel quits ends at once and leaves no files behind.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [b] { b->stop(); });
        return b;
    }();
    return *een;
}

QString Bijwerker::updateSite() {
    // The same origins the "site" setting accepts: encrypted, or the stand-in website on loopback.
    QString s = qEnvironmentVariable("BRIMVEL_UPDATE_SITE");
    if (s.endsWith(u'/')) s.chop(1);
    if (Instellingen::isSiteOrigin(s)) return s;
    return QString::fromUtf8(IngebouwdeSite::update);
}

Bijwerker::Opties Bijwerker::standaard() {
    Opties o;
    o.origin = updateSite();
    o.map = Mappen::updateCache();
    if (const auto info = Bundel::rond(QCoreApplication::applicationFilePath())) o.bundel = info->map;
    o.sleutel = QByteArray::fromHex(Versie::updateSleutel);
    o.pid = QCoreApplication::applicationPid();
    return o;
}

Bijwerker::Bijwerker(Opties opties)
    : opties_(std::move(opties)), helpers_(std::make_unique<QObject>()), wacht_(helpers_.get()) {
    std::optional<Bundel::Info> info;
    if (opties_.bundel) info = Bundel::open(*opties_.bundel);
    huidig_ = info ? info->tekst("CFBundleShortVersionString").value_or("0") : "0";
    if (info) identiteit_ = info->tekst("CFBundleIdentifier");
}

Bijwerker::~Bijwerker() {
    stop();
    helpers_.reset(); // the helpers tell the wait list of their end: before it goes
}

void Bijwerker::stop() {
    gestopt_ = true;
    // The waiting check ends now, while everything it uses is still here.
    wacht_.breekAf();
    for (QProcess* p : helpers_->findChildren<QProcess*>())
        p->kill();
}

QString Bijwerker::huidig() const {
    return huidig_;
}

bool Bijwerker::nieuwer(const QString& a, const QString& b) {
    return Versies::nieuwer(a, b);
}

bool Bijwerker::controleer(const QString& app, const QString& versie) const {
    return Bundel::controleer(app, versie, identiteit_, opties_.sleutel);
}

void Bijwerker::meld(const QString& tekst) const {
    if (melder_) melder_(tekst);
}

QString Bijwerker::haalPad() const {
    if (!opties_.haal.isEmpty()) return opties_.haal;
    return QCoreApplication::applicationDirPath() + "/brimvel-haal";
}

// ---- Launch and timers ----

bool Bijwerker::start() {
    // Only an application folder has anything to install; another
    // installation leaves a stored version alone for the folder it belongs to.
    if (opties_.bundel) {
        slot_ = std::make_unique<Wissel::Slot>(*opties_.bundel);
        slot_->deel();
        herstel();
        if (const std::optional<QString> opgeslagen = Instellingen::tekst(Instellingen::updateKlaar)) {
            if (probeerKlaarstaande(*opgeslagen)) return true;
        } else {
            Instellingen::wis(Instellingen::updateKlaar); // whatever is there is unusable
        }
    }
    plan();
    return false;
}

void Bijwerker::plan() {
    klok_ = std::make_unique<QTimer>();
    klok_->setSingleShot(true);
    klok_->setInterval(opties_.eerste);
    QObject::connect(klok_.get(), &QTimer::timeout, [this] { eersteRonde(); });
    klok_->start();
}

// What a swap that was cut off left beside the application folder. An earlier Brimvel swapped by
// moving the folder aside to ".oud" and copying the new one in: cut off during the copy, it left a
// partial folder, which is replaced by the backup when that is whole. The copy of the new version
// (".nieuw") that a swap had not yet used goes.
void Bijwerker::herstel() {
    const QString app = *opties_.bundel;
    const QString oud = app + ".oud";
    const QString nieuw = app + ".nieuw";
    // Another Brimvel from this folder may be installing: its files are its own.
    if (!slot_->alleen()) return;
    if (QFileInfo(oud).isDir()) {
        const bool heel = Handtekening::klopt(app, opties_.sleutel);
        if (!heel && Handtekening::klopt(oud, opties_.sleutel)) {
            QString fout;
            if (Wissel::verwissel(oud, app, &fout))
                Log::schrijf("Bijwerken hersteld: de vorige versie staat terug in " + app);
            else
                Log::schrijf("Bijwerken mislukt: " + fout);
        }
        // Now either a stale backup beside a whole folder, or the broken copy it replaced.
        if (Handtekening::klopt(app, opties_.sleutel)) Uitpakken::wis(oud);
    }
    if (QFileInfo::exists(nieuw)) Uitpakken::wis(nieuw);
}

QCoro::Task<> Bijwerker::eersteRonde() {
    co_await kijk(false);
    if (gestopt_) co_return;
    // Six hours from the end of the first check, then every six hours.
    auto herhaal = std::make_unique<QTimer>();
    herhaal->setInterval(opties_.daarna);
    QObject::connect(herhaal.get(), &QTimer::timeout, [this] {
        if (!gestopt_) kijk(false);
    });
    herhaal->start();
    // The one-shot timer may still be delivering its signal: let it go later.
    klok_.release()->deleteLater();
    klok_ = std::move(herhaal);
}

// ---- A check ----

QCoro::Task<bool> Bijwerker::kijk(bool meld) {
    if (gestopt_) co_return false;
    if (bezig_ && !klaarVersie_) {
        // The teacher who asks is told that the check is already under way.
        if (meld) this->meld(Taal::t("updateBezig"));
        co_return false;
    }
    if (bezig_ || klaarVersie_) co_return klaarVersie_.has_value();
    bezig_ = true;
    const Uitkomst u = co_await zoek();
    if (u.soort == Uitkomst::afgebroken) {
        bezig_ = false;
        co_return false;
    }
    switch (u.soort) {
    case Uitkomst::afgebroken:
        break;
    case Uitkomst::geen:
        if (meld) this->meld(Taal::t("updateGeen"));
        break;
    case Uitkomst::fout:
        Log::schrijf("Update zoeken mislukt: " + u.reden);
        if (meld) this->meld(Taal::t("updateMislukt"));
        break;
    case Uitkomst::geweigerd:
        Log::schrijf(u.reden);
        break;
    case Uitkomst::klaar:
        klaarVersie_ = u.versie;
        klaarApp_ = u.app;
        Instellingen::zet(Instellingen::updateKlaar, u.versie + u'|' + u.app);
        Log::schrijf("Update " + u.versie + " staat klaar");
        if (opKlaar) opKlaar();
        this->meld(Taal::t("updateKlaar").replace("%@", u.versie));
        break;
    }
    bezig_ = false;
    co_return klaarVersie_.has_value();
}

QCoro::Task<Bijwerker::Uitkomst> Bijwerker::zoek() {
    // A build tree or a system-wide installation has nothing to swap, so it is never offered a version.
    if (!opties_.bundel) co_return Uitkomst{};

    ruimOp();
    // The changing query keeps caches on the way from answering with an old manifest.
    const QUrl url(opties_.origin +
                   "/downloads/brimvel.json?v=" + QString::number(QDateTime::currentSecsSinceEpoch()));
    QTemporaryFile bestand(QDir::tempPath() + "/brimvel-lijst-XXXXXX");
    if (!bestand.open()) co_return Uitkomst{Uitkomst::fout, bestand.errorString(), {}, {}};
    bestand.close();
    const std::optional<QString> mislukt =
        co_await vraag(url, bestand.fileName(), opties_.maxLijst, opties_.uiterlijk);
    if (gestopt_) co_return Uitkomst{Uitkomst::afgebroken, {}, {}, {}};
    if (mislukt) co_return Uitkomst{Uitkomst::fout, *mislukt, {}, {}};
    QFile gekregen(bestand.fileName());
    if (!gekregen.open(QIODevice::ReadOnly))
        co_return Uitkomst{Uitkomst::fout, gekregen.errorString(), {}, {}};

    const Lijst::Uitslag lijst = Lijst::lees(gekregen.read(opties_.maxLijst), huidig_, opties_.origin);
    if (lijst.soort == Lijst::Uitslag::fout) co_return Uitkomst{Uitkomst::fout, lijst.reden, {}, {}};
    if (lijst.soort == Lijst::Uitslag::geen) co_return Uitkomst{};
    // A version that could not be installed here is not fetched again: the teacher was told
    // what to do when it failed.
    if (lijst.aanbod.versie == mislukteVersie())
        co_return Uitkomst{Uitkomst::geweigerd,
                           "Update " + lijst.aanbod.versie +
                               " overgeslagen: installeren lukte hier eerder niet",
                           {},
                           {}};
    co_return co_await haal(lijst.aanbod.versie, lijst.aanbod.zip, lijst.aanbod.sha256);
}

namespace {

// Off the main thread: proves that the archive is the announced one, unpacks it into `uitgepakt`
// and checks the application in it. Uses nothing of the Bijwerker.
Bijwerker::Uitkomst bereid(const QString& archief, const QString& sha256, const QString& uitgepakt,
                           const QString& versie, const std::optional<QString>& identiteit,
                           const QByteArray& sleutel, const Uitpakken::Grenzen& grenzen);

} // namespace

QCoro::Task<Bijwerker::Uitkomst> Bijwerker::haal(QString versie, QUrl zip, QString sha256) {
    const auto fout = [](const QString& reden) { return Uitkomst{Uitkomst::fout, reden, {}, {}}; };
    const Uitkomst afgebroken{Uitkomst::afgebroken, {}, {}, {}};
    if (!QDir().mkpath(opties_.map)) co_return fout("kan de map niet maken: " + opties_.map);

    // An archive fetched before is used again while it still has the announced digest.
    const QString archief = opties_.map + "/Brimvel-" + versie + "-linux.zip";
    // Named, not temporaries of the co_await expressions: g++ 12 may destroy those twice.
    const std::function<std::optional<QString>()> digest = [archief] {
        return Vingerafdruk::sha256(archief);
    };
    const std::optional<std::optional<QString>> aanwezig = co_await opDraad(digest);
    if (!aanwezig) co_return afgebroken;
    if (*aanwezig != sha256) {
        const std::optional<QString> mislukt = co_await download(zip, archief);
        if (gestopt_) co_return afgebroken;
        if (mislukt) co_return fout(*mislukt);
    }
    const QString uitgepakt = opties_.map + u'/' + versie;
    const std::function<Uitkomst()> werk = [archief, sha256, uitgepakt, versie, identiteit = identiteit_,
                                            sleutel = opties_.sleutel, grenzen = opties_.grenzen] {
        return bereid(archief, sha256, uitgepakt, versie, identiteit, sleutel, grenzen);
    };
    const std::optional<Uitkomst> u = co_await opDraad(werk);
    if (!u) co_return afgebroken;
    co_return *u;
}

namespace {

Bijwerker::Uitkomst bereid(const QString& archief, const QString& sha256, const QString& uitgepakt,
                           const QString& versie, const std::optional<QString>& identiteit,
                           const QByteArray& sleutel, const Uitpakken::Grenzen& grenzen) {
    using Uitkomst = Bijwerker::Uitkomst;
    const auto fout = [](const QString& reden) { return Uitkomst{Uitkomst::fout, reden, {}, {}}; };
    QString leesFout;
    const std::optional<QString> gekregen = Vingerafdruk::sha256(archief, &leesFout);
    if (!gekregen) return fout(leesFout);
    if (*gekregen != sha256) {
        QFile::remove(archief);
        return Uitkomst{Uitkomst::geweigerd, "Update: vingerafdruk klopt niet, weggegooid", {}, {}};
    }

    Uitpakken::wis(uitgepakt);
    if (!QDir().mkpath(uitgepakt)) return fout("kan de map niet maken: " + uitgepakt);
    QString pakFout;
    if (!Uitpakken::zip(archief, uitgepakt, &pakFout, grenzen)) {
        // Half an application is of no use, and a refused one may be large.
        Uitpakken::wis(uitgepakt);
        return fout(pakFout);
    }

    const QString kandidaat = uitgepakt + u'/' + Bundel::naam;
    if (!Bundel::controleer(kandidaat, versie, identiteit, sleutel))
        return Uitkomst{Uitkomst::geweigerd, "Update: de app in de zip klopt niet", {}, {}};
    return Uitkomst{Uitkomst::klaar, {}, versie, kandidaat};
}

} // namespace

// Runs `werk` on a worker thread and waits for it without holding up the main thread. Nothing
// when the wait was broken off; the work then still ends on its thread, unobserved.
template <typename R> QCoro::Task<std::optional<R>> Bijwerker::opDraad(const std::function<R()>& werk) {
    auto belofte = std::make_shared<QPromise<R>>();
    QFuture<R> toekomst = belofte->future();
    belofte->start();
    auto klaar = std::make_shared<bool>(false);
    auto* kijker = new QFutureWatcher<R>(helpers_.get());
    QObject::connect(kijker, &QFutureWatcherBase::finished, helpers_.get(), [this, klaar] {
        *klaar = true;
        wacht_.wekAlle();
    });
    kijker->setFuture(toekomst);
    QThreadPool::globalInstance()->start([belofte, werk] {
        belofte->addResult(werk());
        belofte->finish();
    });
    while (!*klaar) {
        if (!co_await wacht_.wacht()) co_return std::nullopt;
    }
    kijker->deleteLater();
    co_return toekomst.result();
}

QCoro::Task<std::optional<QString>> Bijwerker::download(QUrl url, QString naar) {
    // Written beside its final place, so that moving it there is a rename.
    QTemporaryFile tijdelijk(opties_.map + "/.download-XXXXXX");
    if (!tijdelijk.open()) co_return tijdelijk.errorString();
    tijdelijk.close();
    const std::optional<QString> mislukt =
        co_await vraag(url, tijdelijk.fileName(), opties_.maxArchief, opties_.uiterlijkArchief);
    if (mislukt || gestopt_) co_return mislukt;

    QFile::remove(naar);
    if (!QFile::rename(tijdelijk.fileName(), naar))
        co_return "kan " + tijdelijk.fileName() + " niet verplaatsen naar " + naar;
    tijdelijk.setAutoRemove(false);
    co_return std::nullopt;
}

namespace {

struct LaterWeg {
    void operator()(QObject* o) const { o->deleteLater(); }
};

} // namespace

// Fetches `url` into `bestand` with brimvel-haal, at most `hooguit` bytes, and ends it when it has
// not finished within `uiterlijk`. Nothing when an answer came (an HTTP error status is one: the
// checks after it judge the body), otherwise the reason; nothing either when it was broken off
// (`gestopt_`).
QCoro::Task<std::optional<QString>> Bijwerker::vraag(QUrl url, QString bestand, qint64 hooguit,
                                                     std::chrono::milliseconds uiterlijk) {
    const QString programma = haalPad();
    // Gone with the Bijwerker; otherwise once the check has read it.
    const std::unique_ptr<QProcess, LaterWeg> eigen(new QProcess(helpers_.get()));
    QProcess& haler = *eigen;
    auto klaar = std::make_shared<bool>(false);
    const auto einde = [this, klaar] {
        *klaar = true;
        wacht_.wekAlle();
    };
    QObject::connect(&haler, &QProcess::finished, helpers_.get(), einde);
    QObject::connect(&haler, &QProcess::errorOccurred, helpers_.get(), [einde](QProcess::ProcessError fout) {
        if (fout == QProcess::FailedToStart) einde();
    });
    // A server that trickles a byte now and then never stalls long enough for the helper's own
    // time-out: the whole request has a deadline.
    auto teLaat = std::make_shared<bool>(false);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &haler, [&haler, teLaat] {
        *teLaat = true;
        haler.kill();
    });
    haler.setProgram(programma);
    haler.setArguments({"--wachttijd", QString::number(opties_.wachttijd.count()), "--hooguit",
                        QString::number(hooguit), "--", url.toString(QUrl::FullyEncoded), bestand});
    haler.setStandardInputFile(QProcess::nullDevice());
    haler.setStandardOutputFile(QProcess::nullDevice());
    haler.start();
    deadline.start(uiterlijk);
    while (!*klaar) {
        if (!co_await wacht_.wacht()) co_return std::nullopt;
    }
    if (haler.error() == QProcess::FailedToStart)
        co_return "kan " + programma + " niet starten: " + haler.errorString();
    if (*teLaat) {
        QFile::remove(bestand);
        co_return "geen volledig antwoord binnen " + QString::number(uiterlijk.count() / 1000) +
            " s: " + url.toString(QUrl::RemoveQuery);
    }
    if (haler.exitStatus() == QProcess::NormalExit && haler.exitCode() == 0) co_return std::nullopt;

    // Its reason is its last line; Qt may have warned before it.
    const QStringList regels =
        QString::fromUtf8(haler.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    if (haler.exitStatus() == QProcess::NormalExit && !regels.isEmpty()) co_return regels.last().trimmed();
    if (haler.exitStatus() == QProcess::CrashExit) co_return programma + " is afgebroken";
    co_return programma + " stopte met code " + QString::number(haler.exitCode());
}

// Files a check that was cut off (Brimvel killed during a download) left behind. Any check of
// this Brimvel that could still use them has ended long since.
void Bijwerker::ruimOp() const {
    const QDateTime grens = QDateTime::currentDateTime().addSecs(-3600);
    const auto wisOud = [&](const QString& map, const QString& patroon) {
        QDirIterator it(map, {patroon}, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            const QFileInfo f(it.nextFileInfo());
            if (f.ownerId() == getuid() && f.lastModified() < grens) QFile::remove(f.filePath());
        }
    };
    wisOud(QDir::tempPath(), "brimvel-lijst-*");
    wisOud(opties_.map, ".download-*");
}

// ---- Installing ----

bool Bijwerker::probeerKlaarstaande(const QString& opgeslagen) {
    const qsizetype streep = opgeslagen.indexOf(u'|');
    const QString versie = streep < 0 ? opgeslagen : opgeslagen.left(streep);
    const QString pad = streep < 0 ? QString() : opgeslagen.sliced(streep + 1);
    // Right after an update the new version runs and finds its own version stored: nothing to do.
    if (!versie.isEmpty() && !pad.isEmpty() && nieuwer(versie, huidig_) && QFileInfo::exists(pad) &&
        controleer(pad, versie)) {
        klaarVersie_ = versie;
        klaarApp_ = pad;
        return installeer();
    }
    Instellingen::wis(Instellingen::updateKlaar);
    return false;
}

bool Bijwerker::installeer() {
    if (!klaarApp_ || !klaarVersie_) return false;
    if (!opties_.bundel) {
        meld(Taal::t("updateMislukt"));
        return false;
    }
    const QString app = *opties_.bundel;
    // Another Brimvel of this teacher runs from the same folder (on another display): swapping
    // it would pull the folder from under that one. The version stays ready for whichever quits last.
    {
        std::unique_ptr<Wissel::Slot> eigen;
        Wissel::Slot* slot = slot_.get();
        if (!slot) slot = (eigen = std::make_unique<Wissel::Slot>(app)).get();
        if (!slot->alleen()) {
            Log::schrijf("Bijwerken wacht: Brimvel draait nog vanuit " + app);
            return false;
        }
    }
    // The ready folder is checked again: it may have changed since it was prepared.
    if (!controleer(*klaarApp_, *klaarVersie_))
        return installeerMislukt("de klaargezette versie klopt niet meer: " + *klaarApp_);
    // Swapping renames the application folder, so the folder that holds it must be writable.
    const QString houder = QFileInfo(app).absolutePath();
    if (!QFileInfo(houder).isWritable()) return installeerMislukt("map niet schrijfbaar: " + houder);

    // The new version is copied beside the application folder and checked there, so that the
    // swap itself is one rename: whatever ends Brimvel or the machine meanwhile, the folder is
    // either the old version or the new one, whole.
    const QString nieuw = app + ".nieuw";
    Uitpakken::wis(nieuw);
    QString fout;
    if (!Wissel::kopieer(*klaarApp_, nieuw, &fout)) {
        Uitpakken::wis(nieuw);
        return installeerMislukt(fout);
    }
    if (!controleer(nieuw, *klaarVersie_)) {
        Uitpakken::wis(nieuw);
        return installeerMislukt("de kopie klopt niet: " + nieuw);
    }

    std::optional<QString> programma;
    if (const auto info = Bundel::open(nieuw)) programma = info->programma();
    const QString relatief = programma ? QFileInfo(*programma).fileName() : QStringLiteral("brimvel");

    QProcess script;
    script.setProgram(opties_.shell);
    script.setArguments(
        {"-c", Wisselscript::maak(opties_.pid, app, nieuw, haalPad(), app + "/Contents/Linux/" + relatief)});
    if (!script.startDetached()) {
        Uitpakken::wis(nieuw);
        return installeerMislukt(script.errorString());
    }
    Instellingen::wis(Instellingen::updateKlaar);
    Log::schrijf("Bijwerken naar " + klaarVersie_.value_or("?"));
    if (afsluiter_) afsluiter_();
    return true;
}

// A version that cannot be installed here is not tried at every launch: it is no longer stored,
// later checks pass it by, and the teacher is told once what to do; after that only the log.
bool Bijwerker::installeerMislukt(const QString& reden) {
    Log::schrijf("Bijwerken mislukt: " + reden);
    Instellingen::wis(Instellingen::updateKlaar);
    const QString versie = klaarVersie_.value_or(QString());
    if (mislukteVersie() != versie && verteld_ != versie) {
        verteld_ = versie; // also when the working folder cannot keep it
        QDir().mkpath(opties_.map);
        QFile merk(opties_.map + "/niet-installeerbaar");
        if (merk.open(QIODevice::WriteOnly | QIODevice::Truncate)) merk.write(versie.toUtf8());
        meld(Taal::t("updateZelf")
                 .replace("%@", QFileInfo(opties_.bundel.value_or(QString())).absolutePath()));
    }
    return false;
}

QString Bijwerker::mislukteVersie() const {
    QFile merk(opties_.map + "/niet-installeerbaar");
    if (!merk.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(merk.read(256)).trimmed();
}
