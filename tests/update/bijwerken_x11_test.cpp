// The whole application updated from outside, as a teacher's machine sees it: Brimvel runs
// from its folder, the stand-in website offers a newer signed version, the check makes it
// ready, and the next start swaps it in and starts the new version from the same folder.
#include "bundels.h"
#include "pakket.h"
#include "support/hulp.h"
#include "support/proefsite.h"
#include "support/x11.h"
#include "update/handtekening.h"
#include "update/infoplist.h"
#include "update/vingerafdruk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace Bundels;

namespace {

const QString dutchReady = "Versie %1 staat klaar. Hij gaat erin bij afsluiten, of nu via het menu.";

// The running processes whose executable is `programma`.
QList<qint64> processenVan(const QString& programma) {
    QList<qint64> uit;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool getal = false;
        const qint64 n = pid.toLongLong(&getal);
        if (getal && QFileInfo("/proc/" + pid + "/exe").symLinkTarget() == programma) uit << n;
    }
    return uit;
}

bool zichtbaarVan(qint64 pid) {
    QProcess p;
    p.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 10'000);
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

// A home of its own for the application under test, and its signed versions.
struct Thuis {
    QTemporaryDir tmp;
    QString houder = tmp.path() + "/Juf's map met spatie";
    QString app = houder + "/Brimvel.app";
    QString programma = app + "/Contents/Linux/brimvel";
    QString downloads = tmp.path() + "/downloads";
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    QString huidig;

    Thuis() {
        QFile::setPermissions(tmp.path(), QFile::permissions(tmp.path()) | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
        QDir().mkpath(houder);
        QDir().mkpath(downloads);
        kopieer(BRIMVEL_APP, app);
        huidig = InfoPlist::laad(app + "/Contents/Info.plist")->value("CFBundleShortVersionString");
        for (const char* var :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            QDir().mkpath(map(var));
            omgeving.insert(var, map(var));
        }
        QFile::setPermissions(map("XDG_RUNTIME_DIR"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        omgeving.insert("QT_QPA_PLATFORM", "xcb");
        // Dutch, so the notices can be found by their text.
        schrijf(conf(), "[General]\ntaal=nl\n");
    }
    QString map(const char* var) const { return tmp.path() + "/thuis/" + var; }
    QString conf() const { return map("XDG_CONFIG_HOME") + "/Brimvel/Brimvel.conf"; }
    QString cache() const { return map("XDG_CACHE_HOME") + "/Brimvel/update"; }
    QStringList log() const {
        return QString::fromUtf8(lees(map("XDG_DATA_HOME") + "/Brimvel/log.txt"))
            .split('\n', Qt::SkipEmptyParts);
    }
    bool logHeeft(const QString& regel) const {
        return log().contains(QRegularExpression("^\\S+  " + QRegularExpression::escape(regel) + "$"));
    }
    std::optional<QString> updateKlaar() const {
        QSettings s(conf(), QSettings::IniFormat);
        const QVariant v = s.value("updateKlaar");
        return v.isValid() ? std::optional(v.toString()) : std::nullopt;
    }

    static void kopieer(const QString& van, const QString& naar) {
        QProcess cp;
        cp.start("cp", {"-a", van, naar});
        ASSERT_TRUE(cp.waitForFinished(30'000) && cp.exitCode() == 0)
            << cp.readAllStandardError().toStdString();
    }

    // The same build as a newer version: its Info.plist says `versie`, signed with the build's key.
    QString maakVersie(const QString& versie) {
        const QString map = tmp.path() + "/bouw/" + versie + "/Brimvel.app";
        QDir().mkpath(QFileInfo(map).path());
        kopieer(BRIMVEL_APP, map);
        QHash<QString, QString> info = *InfoPlist::laad(map + "/Contents/Info.plist");
        info["CFBundleShortVersionString"] = versie;
        info["CFBundleVersion"] = versie;
        schrijf(map + "/Contents/Info.plist", InfoPlist::schrijf(info));
        QString fout;
        EXPECT_TRUE(Handtekening::teken(map, lees(BRIMVEL_ONDERTEKEN_MET), &fout)) << fout.toStdString();
        return map;
    }
    // Offers that version on the website at `origin`.
    void bied(const QString& map, const QString& versie, const QString& origin) {
        const QString zip = downloads + "/Brimvel-" + versie + "-linux.zip";
        QString fout;
        ASSERT_TRUE(Pakket::inpakken(map, zip, &fout)) << fout.toStdString();
        schrijf(downloads + "/brimvel.json",
                lijst(versie, origin + "/downloads/Brimvel-" + versie + "-linux.zip",
                      *Vingerafdruk::sha256(zip)));
    }
};

struct Brimvel {
    QProcess proces;
    explicit Brimvel(const Thuis& t, const QStringList& voor = {}) {
        proces.setProcessEnvironment(t.omgeving);
        proces.setProcessChannelMode(QProcess::ForwardedChannels);
        if (voor.isEmpty()) {
            proces.start(t.programma, {});
        } else {
            proces.start(voor.first(), voor.mid(1) + QStringList{t.programma});
        }
        EXPECT_TRUE(proces.waitForStarted(10'000));
    }
    ~Brimvel() {
        if (proces.state() == QProcess::NotRunning) return;
        const QList<qint64> erbij = Hulp::nakomelingen(proces.processId());
        proces.kill();
        proces.waitForFinished(5'000);
        // Its web process closes its profile once Brimvel is gone; the home goes after that.
        Hulp::wachtTotWeg(erbij);
    }
};

// Ends a process the test did not start itself (the version the swap launched).
void stop(qint64 pid) {
    const QList<qint64> erbij = Hulp::nakomelingen(pid);
    ::kill(pid_t(pid), SIGKILL);
    Hulp::wachtTotWeg(erbij);
    Hulp::wachtTot([&] { return !QFileInfo::exists("/proc/" + QString::number(pid) + "/exe"); });
}

// Where the visible window of `pid` named `naam` lies on the screen, as xdotool sees it.
std::optional<QRect> vensterVan(qint64 pid, const QString& naam) {
    auto uitvoer = [](const QStringList& argumenten) {
        QProcess p;
        p.start("xdotool", argumenten);
        Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 10'000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QStringList ids =
        uitvoer({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name", naam})
            .split('\n', Qt::SkipEmptyParts);
    if (ids.isEmpty()) return std::nullopt;
    QHash<QString, int> g;
    for (const QString& regel : uitvoer({"getwindowgeometry", "--shell", ids.first()}).split('\n')) {
        const QStringList kv = regel.split('=');
        if (kv.size() == 2) g.insert(kv[0], kv[1].toInt());
    }
    if (!g.contains("WIDTH")) return std::nullopt; // gone while we looked
    return QRect(g.value("X"), g.value("Y"), g.value("WIDTH"), g.value("HEIGHT"));
}

// Version A runs from its folder until its first check (30 seconds after launch)
// has made `nieuw` ready and said so.
void wachtTotKlaar(const Thuis& t, Brimvel& a, const QString& nieuw) {
    ASSERT_TRUE(Hulp::wachtTot([&] { return zichtbaarVan(a.proces.processId()); }, 20'000));
    ASSERT_TRUE(Hulp::wachtTot([&] { return t.logHeeft("Update " + nieuw + " staat klaar"); }, 90'000))
        << t.log().join('\n').toStdString();
    EXPECT_TRUE(Hulp::wachtTot(
        [&] {
            return !X11::zoekZichtbaar("^" + QRegularExpression::escape(dutchReady.arg(nieuw)) + "$")
                        .isEmpty();
        },
        3'000));
    EXPECT_EQ(t.updateKlaar(), nieuw + "|" + t.cache() + "/" + nieuw + "/Brimvel.app");
    EXPECT_EQ(a.proces.state(), QProcess::Running);
}

// Version B, built in `gebouwd`, took A's place in the same folder and runs there
// alone, with nothing left to install; ended when seen.
void nieuweDraait(const Thuis& t, const QString& gebouwd, const QString& nieuw) {
    QList<qint64> b;
    ASSERT_TRUE(Hulp::wachtTot([&] { return !(b = processenVan(t.programma)).isEmpty(); }, 30'000));
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(Hulp::wachtTot([&] { return zichtbaarVan(b[0]); }, 30'000));
    EXPECT_EQ(InfoPlist::laad(t.app + "/Contents/Info.plist")->value("CFBundleShortVersionString"), nieuw);
    EXPECT_EQ(Handtekening::inhoud(t.app), Handtekening::inhoud(gebouwd));
    EXPECT_FALSE(QFileInfo::exists(t.app + ".oud"));
    EXPECT_FALSE(t.updateKlaar());
    Hulp::draai(1000);
    EXPECT_EQ(processenVan(t.programma), b); // it keeps running: nothing more to install
    stop(b[0]);
}

} // namespace

TEST(BijwerkenX11, ACheckMakesTheNewVersionReadyAndTheNextStartSwapsItIn) {
    Thuis t;
    const QString nieuw = t.huidig + ".1";
    const QString gebouwd = t.maakVersie(nieuw);
    ProefsiteProces site({"--downloads", t.downloads});
    ASSERT_TRUE(site.draait());
    t.bied(gebouwd, nieuw, site.origin());
    t.omgeving.insert("BRIMVEL_UPDATE_SITE", site.origin());

    {
        // Version A runs from its folder; its first check comes 30 seconds after launch.
        Brimvel a(t);
        ASSERT_NO_FATAL_FAILURE(wachtTotKlaar(t, a, nieuw));
        // The session ends without the menu's quit (a log-out): the version stays ready.
        const QList<qint64> erbij = Hulp::nakomelingen(a.proces.processId());
        a.proces.terminate();
        ASSERT_TRUE(a.proces.waitForFinished(10'000));
        Hulp::wachtTotWeg(erbij);
    }
    EXPECT_EQ(Handtekening::inhoud(t.app), Handtekening::inhoud(BRIMVEL_APP));
    ASSERT_TRUE(t.updateKlaar());

    // The next start installs it before anything of the old version appears.
    Brimvel weer(t);
    const qint64 oud = weer.proces.processId();
    bool ietsGezien = false;
    // On its state: once the event loop has seen the process end, waitForFinished() only ever says false.
    ASSERT_TRUE(Hulp::wachtTot(
        [&] {
            if (weer.proces.state() == QProcess::NotRunning) return true;
            ietsGezien = ietsGezien || zichtbaarVan(oud);
            return false;
        },
        60'000));
    EXPECT_FALSE(ietsGezien);
    EXPECT_EQ(weer.proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(weer.proces.exitCode(), 0);
    EXPECT_TRUE(t.logHeeft("Bijwerken naar " + nieuw));

    // The new version starts from the same folder.
    nieuweDraait(t, gebouwd, nieuw);
}

TEST(BijwerkenX11, QuittingFromTheMenuInstallsTheReadyVersionAndStartsIt) {
    Thuis t;
    const QString nieuw = t.huidig + ".1";
    const QString gebouwd = t.maakVersie(nieuw);
    ProefsiteProces site({"--downloads", t.downloads});
    ASSERT_TRUE(site.draait());
    t.bied(gebouwd, nieuw, site.origin());
    t.omgeving.insert("BRIMVEL_UPDATE_SITE", site.origin());

    Brimvel a(t);
    const qint64 pid = a.proces.processId();
    ASSERT_NO_FATAL_FAILURE(wachtTotKlaar(t, a, nieuw));

    // The teacher opens the menu with a right click on the toolbar's grip, which
    // works with a tray host and without, and chooses its last entry: quit.
    std::optional<QRect> balk;
    ASSERT_TRUE(
        Hulp::wachtTot([&] { return (balk = vensterVan(pid, "^Brimvel balk$")).has_value(); }, 20'000));
    const QPoint greep(balk->left() + 17, balk->center().y());
    ASSERT_TRUE(X11::xdotool({"mousemove", X11::getal(greep.x()), X11::getal(greep.y()), "click", "3"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return vensterVan(pid, "^Brimvel menu$").has_value(); }, 15'000));
    ASSERT_TRUE(X11::xdotool({"key", "--delay", "80", "Up", "Return"}));

    // Quitting installs the ready version first: A ends by itself, without a new launch.
    ASSERT_TRUE(Hulp::wachtTot([&] { return a.proces.state() == QProcess::NotRunning; }, 30'000))
        << t.log().join('\n').toStdString();
    EXPECT_EQ(a.proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(a.proces.exitCode(), 0);
    EXPECT_TRUE(t.logHeeft("Bijwerken naar " + nieuw));
    nieuweDraait(t, gebouwd, nieuw);
}

// Told once what to do; the version is then no longer stored, so the next launch does not try again.
TEST(BijwerkenX11, AFolderTheTeacherCannotChangeIsToldOnceAndBrimvelKeepsRunning) {
    Thuis t;
    const QString nieuw = t.huidig + ".1";
    // A version left ready by an earlier run, in the teacher's own cache.
    const QString klaar = t.cache() + "/" + nieuw + "/Brimvel.app";
    QDir().mkpath(QFileInfo(klaar).path());
    Thuis::kopieer(t.maakVersie(nieuw), klaar);
    schrijf(t.conf(), ("[General]\ntaal=nl\nupdateKlaar=" + nieuw + "|" + klaar + "\n").toUtf8());

    // The teacher is an ordinary user who owns her home but not the folder Brimvel lies in.
    const auto lezen = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto openen = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QStringList voor;
    if (geteuid() == 0) {
        QProcess chown;
        chown.start("chown", {"-R", "65534:65534", t.tmp.path() + "/thuis"});
        ASSERT_TRUE(chown.waitForFinished() && chown.exitCode() == 0);
        for (QString map = t.tmp.path(); map != "/"; map = QFileInfo(map).path())
            QFile::setPermissions(map, QFile::permissions(map) | lezen | openen);
        voor = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    } else {
        QFile::setPermissions(t.houder, lezen | openen);
    }
    const QByteArray voorheen = *Handtekening::inhoud(t.app);

    Brimvel a(t, voor);
    // The folder's name holds an apostrophe, which the X tools' regular expressions take as an anchor
    // when escaped: the notice is found by the words around it.
    const QString zelf = "^Brimvel kan zichzelf niet bijwerken in /.*\\. Vraag de beheerder om de nieuwe "
                         "versie te installeren\\.$";
    EXPECT_TRUE(Hulp::wachtTot([&] { return !X11::zoekZichtbaar(zelf).isEmpty(); }, 30'000))
        << t.log().join('\n').toStdString();
    EXPECT_TRUE(Hulp::wachtTot([&] { return zichtbaarVan(a.proces.processId()); }, 20'000));
    Hulp::draai(2000);
    EXPECT_EQ(a.proces.state(), QProcess::Running);
    EXPECT_FALSE(t.updateKlaar());
    EXPECT_EQ(Handtekening::inhoud(t.app), voorheen);
    if (geteuid() != 0) QFile::setPermissions(t.houder, lezen | openen | QFileDevice::WriteOwner);
}
