#include "update/bijwerker.h"

#include "basis/instellingen.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "basis/versie.h"
#include "platform/mappen.h"
#include "update/bundel.h"
#include "update/lijst.h"
#include "update/uitpakken.h"
#include "update/versies.h"
#include "update/vingerafdruk.h"
#include "update/wisselscript.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

struct Bijwerker::Uitkomst {
    enum Soort {
        geen,      // nothing newer, or nothing usable: no update
        fout,      // a step failed: `reden` says which
        geweigerd, // the archive or the application in it is not what was announced: `reden` is the log line
        klaar,     // `versie` stands ready in `app`
    };
    Soort soort = geen;
    QString reden;
    QString versie;
    QString app;
};

Bijwerker& Bijwerker::shared() {
    // Lives as long as the process: its timers and network access must not be torn down
    // after the application object is gone.
    static Bijwerker* een = new Bijwerker(standaard());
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

Bijwerker::Bijwerker(Opties opties) : opties_(std::move(opties)) {
    std::optional<Bundel::Info> info;
    if (opties_.bundel) info = Bundel::open(*opties_.bundel);
    huidig_ = info ? info->tekst("CFBundleShortVersionString").value_or("0") : "0";
    if (info) identiteit_ = info->tekst("CFBundleIdentifier");
}

Bijwerker::~Bijwerker() = default;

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

QCoro::Task<> Bijwerker::eersteRonde() {
    co_await kijk(false);
    // Six hours from the end of the first check, then every six hours.
    auto herhaal = std::make_unique<QTimer>();
    herhaal->setInterval(opties_.daarna);
    QObject::connect(herhaal.get(), &QTimer::timeout, [this] { kijk(false); });
    herhaal->start();
    // The one-shot timer may still be delivering its signal: let it go later.
    klok_.release()->deleteLater();
    klok_ = std::move(herhaal);
}

// ---- A check ----

QCoro::Task<bool> Bijwerker::kijk(bool meld) {
    if (bezig_ || klaarVersie_) co_return klaarVersie_.has_value();
    bezig_ = true;
    const Uitkomst u = co_await zoek();
    switch (u.soort) {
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

    // The changing query keeps caches on the way from answering with an old manifest.
    const QUrl url(opties_.origin +
                   "/downloads/brimvel.json?v=" + QString::number(QDateTime::currentSecsSinceEpoch()));
    QTemporaryFile bestand(QDir::tempPath() + "/brimvel-lijst-XXXXXX");
    if (!bestand.open()) co_return Uitkomst{Uitkomst::fout, bestand.errorString(), {}, {}};
    bestand.close();
    if (const std::optional<QString> mislukt = co_await vraag(url, bestand.fileName()))
        co_return Uitkomst{Uitkomst::fout, *mislukt, {}, {}};
    QFile gekregen(bestand.fileName());
    if (!gekregen.open(QIODevice::ReadOnly))
        co_return Uitkomst{Uitkomst::fout, gekregen.errorString(), {}, {}};

    const Lijst::Uitslag lijst = Lijst::lees(gekregen.readAll(), huidig_, opties_.origin);
    if (lijst.soort == Lijst::Uitslag::fout) co_return Uitkomst{Uitkomst::fout, lijst.reden, {}, {}};
    if (lijst.soort == Lijst::Uitslag::geen) co_return Uitkomst{};
    co_return co_await haal(lijst.aanbod.versie, lijst.aanbod.zip, lijst.aanbod.sha256);
}

QCoro::Task<Bijwerker::Uitkomst> Bijwerker::haal(QString versie, QUrl zip, QString sha256) {
    const auto fout = [](const QString& reden) { return Uitkomst{Uitkomst::fout, reden, {}, {}}; };
    if (!QDir().mkpath(opties_.map)) co_return fout("kan de map niet maken: " + opties_.map);

    // An archive fetched before is used again while it still has the announced digest.
    const QString archief = opties_.map + "/Brimvel-" + versie + "-linux.zip";
    if (Vingerafdruk::sha256(archief) != sha256) {
        if (const std::optional<QString> mislukt = co_await download(zip, archief)) co_return fout(*mislukt);
    }
    QString leesFout;
    const std::optional<QString> gekregen = Vingerafdruk::sha256(archief, &leesFout);
    if (!gekregen) co_return fout(leesFout);
    if (*gekregen != sha256) {
        QFile::remove(archief);
        co_return Uitkomst{Uitkomst::geweigerd, "Update: vingerafdruk klopt niet, weggegooid", {}, {}};
    }

    const QString uitgepakt = opties_.map + u'/' + versie;
    Uitpakken::wis(uitgepakt);
    if (!QDir().mkpath(uitgepakt)) co_return fout("kan de map niet maken: " + uitgepakt);
    QString pakFout;
    if (!Uitpakken::zip(archief, uitgepakt, &pakFout)) co_return fout(pakFout);

    const QString kandidaat = uitgepakt + u'/' + Bundel::naam;
    if (!controleer(kandidaat, versie))
        co_return Uitkomst{Uitkomst::geweigerd, "Update: de app in de zip klopt niet", {}, {}};
    co_return Uitkomst{Uitkomst::klaar, {}, versie, kandidaat};
}

QCoro::Task<std::optional<QString>> Bijwerker::download(QUrl url, QString naar) {
    // Written beside its final place, so that moving it there is a rename.
    QTemporaryFile tijdelijk(opties_.map + "/.download-XXXXXX");
    if (!tijdelijk.open()) co_return tijdelijk.errorString();
    tijdelijk.close();
    if (const std::optional<QString> mislukt = co_await vraag(url, tijdelijk.fileName())) co_return mislukt;

    QFile::remove(naar);
    if (!QFile::rename(tijdelijk.fileName(), naar))
        co_return "kan " + tijdelijk.fileName() + " niet verplaatsen naar " + naar;
    tijdelijk.setAutoRemove(false);
    co_return std::nullopt;
}

namespace {

// Tells once that a helper process is done: it finished, or it never started.
class Einde : public QObject {
    Q_OBJECT
public:
    explicit Einde(QProcess* proces) : QObject(proces) {
        connect(proces, &QProcess::finished, this, &Einde::klaar);
        connect(proces, &QProcess::errorOccurred, this, [this](QProcess::ProcessError fout) {
            if (fout == QProcess::FailedToStart) emit klaar();
        });
    }
signals:
    void klaar();
};

struct LaterWeg {
    void operator()(QObject* o) const { o->deleteLater(); }
};

} // namespace

// Fetches `url` into `bestand` with brimvel-haal. Nothing when an answer came (an HTTP error status
// is one: the checks after it judge the body), otherwise the reason.
QCoro::Task<std::optional<QString>> Bijwerker::vraag(QUrl url, QString bestand) {
    const QString programma = haalPad();
    if (!helpers_) helpers_ = std::make_unique<QObject>();
    // Gone with the Bijwerker, and the wait for its end with it; otherwise once the check has read it.
    const std::unique_ptr<QProcess, LaterWeg> eigen(new QProcess(helpers_.get()));
    QProcess& haler = *eigen;
    auto* einde = new Einde(&haler);
    haler.setProgram(programma);
    haler.setArguments({"--wachttijd", QString::number(opties_.wachttijd.count()), "--",
                        url.toString(QUrl::FullyEncoded), bestand});
    haler.setStandardInputFile(QProcess::nullDevice());
    haler.setStandardOutputFile(QProcess::nullDevice());
    haler.start();
    // A start that failed at once has told so already. Otherwise the signal comes queued: the check
    // goes on only after QProcess has told all it has to tell.
    if (haler.state() != QProcess::NotRunning) co_await qCoro(einde, &Einde::klaar);
    if (haler.error() == QProcess::FailedToStart)
        co_return "kan " + programma + " niet starten: " + haler.errorString();
    if (haler.exitStatus() == QProcess::NormalExit && haler.exitCode() == 0) co_return std::nullopt;

    // Its reason is its last line; Qt may have warned before it.
    const QStringList regels =
        QString::fromUtf8(haler.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    if (haler.exitStatus() == QProcess::NormalExit && !regels.isEmpty()) co_return regels.last().trimmed();
    if (haler.exitStatus() == QProcess::CrashExit) co_return programma + " is afgebroken";
    co_return programma + " stopte met code " + QString::number(haler.exitCode());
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
    if (!klaarApp_) return false;
    // Swapping renames the application folder, so the folder that holds it must be writable.
    if (!opties_.bundel || !QFileInfo(QFileInfo(*opties_.bundel).absolutePath()).isWritable()) {
        meld(Taal::t("updateMislukt"));
        return false;
    }
    const QString app = *opties_.bundel;
    std::optional<QString> programma;
    if (const auto nieuw = Bundel::open(*klaarApp_)) programma = nieuw->programma();
    if (!programma) programma = Bundel::open(app).value_or(Bundel::Info{}).programma();
    const QString relatief = programma ? QFileInfo(*programma).fileName() : QStringLiteral("brimvel");

    QProcess script;
    script.setProgram(opties_.shell);
    script.setArguments(
        {"-c", Wisselscript::maak(opties_.pid, app, *klaarApp_, app + "/Contents/Linux/" + relatief)});
    if (!script.startDetached()) {
        Log::schrijf("Bijwerken mislukt: " + script.errorString());
        meld(Taal::t("updateMislukt"));
        return false;
    }
    Instellingen::wis(Instellingen::updateKlaar);
    Log::schrijf("Bijwerken naar " + klaarVersie_.value_or("?"));
    if (afsluiter_) afsluiter_();
    return true;
}

#include "bijwerker.moc"
