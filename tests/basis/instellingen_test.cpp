// Settings: a damaged stored value reads as the key's default, whether it sits
// in memory or in a settings file someone edited by hand.
#include "basis/instellingen.h"
#include "basis/log.h"
#include "platform/opslag.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Rommel {
    const char* sleutel;
    const char* soort;     // what is wrong with it
    QVariant inGeheugen;   // as another part of the process could have stored it
    const char* inBestand; // the same, as the line of a hand-edited file
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double oneindig = std::numeric_limits<double>::infinity();

// For every key: the wrong type, out of range (where a key has a range) and empty.
const Rommel rommel[] = {
    {"balkX", "wrong type", QStringList{"1", "2"}, "1, 2"},
    {"balkX", "wrong type", QString("links"), "links"},
    {"balkX", "out of range", 1e7, "1e7"},
    {"balkX", "out of range", nan, "nan"},
    {"balkX", "empty", QString(), ""},
    {"balkY", "wrong type", QRect(1, 2, 3, 4), "@Rect(1 2 3 4)"},
    {"balkY", "out of range", -oneindig, "-inf"},
    {"balkY", "empty", QString(), ""},
    {"taal", "wrong type", QStringList{"nl", "en"}, "nl, en"},
    {"taal", "wrong type", 42, "@Rect(1 2 3 4)"},
    {"taal", "out of range", QString("it"), "it"},
    {"taal", "out of range", QString("NL"), "NL"},
    {"taal", "empty", QString(), ""},
    {"site", "wrong type", QStringList{"https://a.example", "https://b.example"},
     "https://a.example, https://b.example"},
    {"site", "out of range", QString("http://example.org"), "http://example.org"},
    {"site", "out of range", QString("http://localhost.example.org"), "http://localhost.example.org"},
    {"site", "empty", QString(), ""},
    {"klas", "wrong type", QStringList{"3a", "3b"}, "3a, 3b"},
    {"klas", "wrong type", 7, "@Rect(1 2 3 4)"},
    {"klas", "empty", QString(), ""},
    {"klas", "empty", QString("  "), "\"  \""},
    {"updateKlaar", "wrong type", QStringList{"1.2.0|/opt/a", "b"}, "1.2.0|/opt/a, b"},
    {"updateKlaar", "out of range", QString("1.2.0"), "1.2.0"},
    {"updateKlaar", "out of range", QString("|/opt/brimvel"), "|/opt/brimvel"},
    {"updateKlaar", "out of range", QString("1.2.0|"), "1.2.0|"},
    {"updateKlaar", "empty", QString(), ""},
};

// A good value of every key, which must read back as itself.
const std::pair<const char*, QVariant> goed[] = {
    {"balkX", 812.5},        {"balkY", -40.0},
    {"taal", QString("de")}, {"site", QString("http://127.0.0.1:8080")},
    {"klas", QString("3a")}, {"updateKlaar", QString("1.2.0|/opt/brimvel-1.2.0")},
};

// What the application reads under the key `naam`: nothing when that is its default.
std::optional<QVariant> gelezen(const QString& naam) {
    const auto lees = [](const auto& sleutel) -> std::optional<QVariant> {
        const auto waarde = Instellingen::lees(sleutel);
        if (waarde == sleutel.standaard) return std::nullopt;
        return QVariant(*waarde);
    };
    for (const auto* s : {&Instellingen::balkX, &Instellingen::balkY})
        if (naam == QLatin1StringView(s->naam)) return lees(*s);
    for (const auto* s :
         {&Instellingen::taal, &Instellingen::site, &Instellingen::klas, &Instellingen::updateKlaar})
        if (naam == QLatin1StringView(s->naam)) return lees(*s);
    ADD_FAILURE() << "no settings key " << naam.toStdString();
    return std::nullopt;
}

// The settings path pointed at a folder of its own (Qt reads XDG_CONFIG_HOME
// once per process, so the path is set as well), and back at the end.
class EigenConfigMap {
public:
    EigenConfigMap() : oud_(qEnvironmentVariable("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", map_.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, map_.path());
    }
    ~EigenConfigMap() {
        qputenv("XDG_CONFIG_HOME", oud_.toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, oud_);
    }
    QString pad() const { return map_.path() + "/Brimvel/Brimvel.conf"; }
    // Writes the settings file as a person with a text editor would.
    bool schrijf(const QString& naam, const QString& regel) const {
        QDir().mkpath(map_.path() + "/Brimvel");
        QFile f(map_.path() + "/Brimvel/Brimvel.conf");
        return f.open(QIODevice::WriteOnly) &&
               f.write(("[General]\n" + naam + "=" + regel + "\n").toUtf8()) > 0;
    }

private:
    QString oud_;
    QTemporaryDir map_;
};

} // namespace

TEST(Instellingen, JunkInMemoryReadsAsTheDefault) {
    GeheugenOpslag opslag;
    Opslag::gebruik(&opslag);
    for (const auto& [naam, waarde] : goed) {
        opslag.zet(naam, waarde);
        EXPECT_EQ(gelezen(naam), waarde) << naam;
    }
    for (const Rommel& r : rommel) {
        opslag.zet(r.sleutel, r.inGeheugen);
        EXPECT_EQ(gelezen(r.sleutel), std::nullopt)
            << r.sleutel << ", " << r.soort << ": " << r.inGeheugen.toString().toStdString();
    }
    Opslag::gebruik(nullptr);
}

TEST(Instellingen, JunkInTheSettingsFileReadsAsTheDefault) {
    const auto leesUitBestand = [](const QString& naam, const QString& regel) {
        // A fresh folder each time: a store opened anew reads the file itself.
        EigenConfigMap map;
        EXPECT_TRUE(map.schrijf(naam, regel));
        const std::unique_ptr<Opslag> opslag = Opslag::bestand();
        Opslag::gebruik(opslag.get());
        const std::optional<QVariant> uit = gelezen(naam);
        Opslag::gebruik(nullptr);
        return uit;
    };
    // The file keeps every value as text: a good one still reads as its own type.
    for (const auto& [naam, waarde] : goed)
        EXPECT_EQ(leesUitBestand(naam, waarde.toString()), waarde) << naam;
    for (const Rommel& r : rommel)
        EXPECT_EQ(leesUitBestand(r.sleutel, r.inBestand), std::nullopt)
            << r.sleutel << ", " << r.soort << ": " << r.inBestand;
}

namespace {

// Brimvel's own store on the settings file of `map`, in use for the life of the object.
struct BestandInGebruik {
    std::unique_ptr<Opslag> opslag = Opslag::bestand();
    BestandInGebruik() { Opslag::gebruik(opslag.get()); }
    ~BestandInGebruik() { Opslag::gebruik(nullptr); }
};

// What a Brimvel started now would read from the file, key by key.
QVariantHash bijVolgendeStart() {
    BestandInGebruik nieuw;
    QVariantHash uit;
    for (const auto& [naam, waarde] : goed)
        if (const auto v = gelezen(naam)) uit.insert(naam, *v);
    return uit;
}

QVariantHash alleGoed() {
    QVariantHash uit;
    for (const auto& [naam, waarde] : goed)
        uit.insert(naam, waarde);
    return uit;
}

void zetAlles() {
    for (const auto& [naam, waarde] : goed)
        Instellingen::zetWaarde(naam, waarde);
}

qsizetype logRegels(const char* begin) {
    QFile f(Log::pad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count(QLatin1StringView(begin)) : 0;
}

} // namespace

TEST(Instellingen, TheSettingsFileGoingWrongUnderARunningBrimvelLosesNothing) {
    struct Schade {
        const char* soort;
        std::function<void(const QString&)> doe;
    };
    const Schade schades[] = {
        {"removed", [](const QString& p) { QFile::remove(p); }},
        {"its folder removed", [](const QString& p) { QDir(QFileInfo(p).path()).removeRecursively(); }},
        {"emptied", [](const QString& p) { QFile(p).open(QIODevice::WriteOnly | QIODevice::Truncate); }},
        {"corrupted",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray("\xff\xfe[Gene\0ral\nklas=@Variant(\x01\x02\nbalkX", 34));
         }},
    };
    for (const Schade& s : schades) {
        SCOPED_TRACE(s.soort);
        EigenConfigMap map;
        {
            BestandInGebruik lopend;
            zetAlles();
            s.doe(map.pad());
            // One change later (a toolbar drag), everything is on disk again.
            Instellingen::zet(Instellingen::balkX, 20.0);
            EXPECT_EQ(Instellingen::getal(Instellingen::balkX), 20.0);
            EXPECT_EQ(Instellingen::tekst(Instellingen::site), goed[3].second.toString());
        }
        QVariantHash verwacht = alleGoed();
        verwacht.insert("balkX", 20.0);
        EXPECT_EQ(bijVolgendeStart(), verwacht);
    }
}

TEST(Instellingen, ASettingsFileThatCannotBeWrittenIsLoggedOnceAndTheValuesHoldForTheRun) {
    struct Blokkade {
        const char* soort;
        std::function<void(const QString&)> zet, haalWeg;
        bool alsRootOok; // root writes through permissions
    };
    const auto map = [](const QString& p) { return QFileInfo(p).path(); };
    const Blokkade blokkades[] = {
        {"a folder in its place",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkpath(p);
         },
         [](const QString& p) { QDir(p).removeRecursively(); }, true},
        {"a read-only file", [](const QString& p) { QFile::setPermissions(p, QFileDevice::ReadOwner); },
         [](const QString& p) { QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner); },
         false},
        {"a read-only folder",
         [map](const QString& p) {
             QFile::setPermissions(map(p), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         [map](const QString& p) {
             QFile::setPermissions(map(p),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         },
         false},
    };
    for (const Blokkade& b : blokkades) {
        SCOPED_TRACE(b.soort);
        if (!b.alsRootOok && geteuid() == 0) continue;
        EigenConfigMap map;
        QFile::remove(Log::pad());
        BestandInGebruik lopend;
        Instellingen::zet(Instellingen::site, QString("https://eigen.example"));
        b.zet(map.pad());

        // Every write fails; the values still hold for this run, and the log says it once.
        Instellingen::zet(Instellingen::klas, QString("3a"));
        Instellingen::zet(Instellingen::balkX, 10.0);
        Instellingen::zet(Instellingen::balkX, 11.0);
        EXPECT_EQ(Instellingen::tekst(Instellingen::klas), "3a");
        EXPECT_EQ(Instellingen::getal(Instellingen::balkX), 11.0);
        EXPECT_EQ(logRegels("Instellingen niet bewaard: "), 1);
        QFile f(Log::pad());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains(map.pad().toUtf8()));

        // Mended, the next change writes everything held.
        b.haalWeg(map.pad());
        Instellingen::zet(Instellingen::balkY, 5.0);
        Opslag::gebruik(nullptr);
        const QVariantHash na = bijVolgendeStart();
        Opslag::gebruik(lopend.opslag.get());
        EXPECT_EQ(na.value("site"), "https://eigen.example");
        EXPECT_EQ(na.value("klas"), "3a");
        EXPECT_EQ(na.value("balkX"), 11.0);
        EXPECT_EQ(na.value("balkY"), 5.0);

        // A failure after that is news again (with another line between, else the log
        // would count it as a repeat of the first).
        Log::schrijf("tussendoor");
        b.zet(map.pad());
        Instellingen::zet(Instellingen::balkY, 6.0);
        EXPECT_EQ(logRegels("Instellingen niet bewaard: "), 2);
        b.haalWeg(map.pad());
    }
}

// As root permissions do not stop a write, so the test above leaves out read-only files and
// folders there; here an ordinary user, in a child process, writes through a store that holds
// values, and the store must say the write failed, and leave the file as it was.
TEST(Instellingen, ForAnOrdinaryUserAReadOnlySettingsFileOrFolderIsAFailedWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "covered by the test above";
    constexpr uid_t niemand = 65534;
    enum class Slot { geen, bestand, map };
    for (const Slot slot : {Slot::geen, Slot::bestand, Slot::map}) {
        const bool alleenMap = slot == Slot::map;
        SCOPED_TRACE(slot == Slot::geen ? "writable, for comparison"
                     : alleenMap        ? "a read-only folder"
                                        : "a read-only file");
        EigenConfigMap map;
        ASSERT_TRUE(map.schrijf("site", "https://eigen.example"));
        const QString brimvelMap = QFileInfo(map.pad()).path();
        for (const QString& p : {QFileInfo(brimvelMap).path(), brimvelMap, map.pad()})
            ASSERT_EQ(chown(p.toLocal8Bit().constData(), niemand, niemand), 0);
        const auto lezen = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        if (slot != Slot::geen)
            QFile::setPermissions(alleenMap ? brimvelMap : map.pad(),
                                  alleenMap ? lezen : QFileDevice::ReadOwner);
        std::unique_ptr<Opslag> opslag = Opslag::bestand();
        const QByteArray voor = [&] {
            QFile f(map.pad());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        const pid_t kind = fork();
        if (kind == 0) {
            if (setgid(niemand) != 0 || setuid(niemand) != 0) _exit(2);
            const bool geschreven = opslag->zet("klas", QString("3a"));
            const bool gehouden =
                opslag->lees("klas") == "3a" && opslag->lees("site") == "https://eigen.example";
            if (slot == Slot::geen) _exit(geschreven && gehouden ? 0 : 1);
            _exit(!geschreven && gehouden && !opslag->fout().isEmpty() ? 0 : 1);
        }
        int status = -1;
        waitpid(kind, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        QFile f(map.pad());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (slot == Slot::geen)
            EXPECT_TRUE(f.readAll().contains("klas=3a"));
        else
            EXPECT_EQ(f.readAll(), voor);
        QFile::setPermissions(brimvelMap,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
