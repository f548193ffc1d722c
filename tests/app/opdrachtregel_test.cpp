// The command line, and the process as a user starts it from a terminal.
#include "app/opdrachtregel.h"
#include "app/opdrachtregelbestanden.h"
#include "app/startregels.h"
#include "basis/taal.h"
#include "basis/versie.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the table below: the arguments as typed, the kind of command expected, whether the
// start is hidden, the actions in order, and the lines a later launch sends.
struct Geval {
    QStringList argumenten;
    Opdracht::Soort soort;
    bool stil;
    QList<Doel> acties;
    QList<QByteArray> regels; // what a later launch sends the running one
};

} // namespace

// The lines the program itself, without Qt, would hand a running Brimvel.
static std::optional<QList<QByteArray>> zonderQt(const QStringList& argumenten) {
    // The strings are collected in full before any pointer is taken, because argv holds c_str()
    // pointers into woorden, and growing woorden afterwards could move its strings.
    std::vector<std::string> woorden;
    for (const QString& a : argumenten)
        woorden.push_back(a.toStdString());
    std::vector<const char*> argv;
    for (const std::string& w : woorden)
        argv.push_back(w.c_str());
    // An empty optional means the Qt-free reader declines the command line; the test expects that
    // for help, version and every mistake.
    const auto regels = regelsVoorLopende(int(argv.size()), argv.data());
    if (!regels) return std::nullopt;
    QList<QByteArray> lijst;
    for (const std::string& r : *regels)
        lijst.append(QByteArray::fromStdString(r));
    return lijst;
}

// Each case is read twice: by leesOpdracht with Qt, and by the Qt-free regelsVoorLopende. For a
// start, both must produce the same lines.
TEST(CommandLine, ReadsWhatALaunchAsks) {
    using S = Opdracht::Soort;
    const Geval gevallen[] = {
        {{"brimvel"}, S::start, false, {}, {"heropen"}},
        {{"brimvel", "--stil"}, S::start, true, {}, {}},
        {{"brimvel", "--pen"}, S::start, false, {Doel::pen}, {"pen"}},
        {{"brimvel", "--clear", "--pen", "--undo", "--redo", "--toggle"},
         S::start,
         false,
         {Doel::wis, Doel::pen, Doel::terug, Doel::opnieuw, Doel::verberg},
         {"clear", "pen", "undo", "redo", "toggle"}},
        {{"brimvel", "--undo", "--undo"}, S::start, false, {Doel::terug, Doel::terug}, {"undo", "undo"}},
        {{"brimvel", "--point", "--highlighter", "--eraser", "--colour", "--clip", "--clip-freehand"},
         S::start,
         false,
         {Doel::wijs, Doel::markeer, Doel::gum, Doel::kleur, Doel::knip, Doel::lasso},
         {"point", "highlighter", "eraser", "colour", "clip", "clip-freehand"}},
        {{"brimvel", "--stil", "--toggle"}, S::start, true, {Doel::verberg}, {"toggle"}},
        {{"brimvel", "--help"}, S::hulp, false, {}, {}},
        {{"brimvel", "-h"}, S::hulp, false, {}, {}},
        {{"brimvel", "--pen", "--version"}, S::versie, false, {}, {}},
        {{"brimvel", "-v"}, S::versie, false, {}, {}},
        // Only the exact word starts hidden; anything else is a mistake.
        {{"brimvel", "--stilte"}, S::fout, false, {}, {}},
        {{"brimvel", "-stil"}, S::fout, false, {}, {}},
        {{"brimvel", "--stil=ja"}, S::fout, false, {}, {}},
        {{"brimvel", "pen"}, S::fout, false, {}, {}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.argumenten.join(' ').toStdString());
        const Opdracht o = leesOpdracht(g.argumenten);
        EXPECT_EQ(o.soort, g.soort);
        // fout is empty exactly when the kind is not a mistake, so every mistake carries a message
        // and nothing else does.
        EXPECT_EQ(o.fout.isEmpty(), g.soort != S::fout);
        // The program reads a start the same before it loads the application (and Qt); all else
        // it leaves to the application.
        const auto snel = zonderQt(g.argumenten);
        EXPECT_EQ(snel.has_value(), g.soort == S::start);
        // Help, version and mistakes end here; only a start has a hidden flag, actions and lines
        // to compare.
        if (g.soort != S::start) continue;
        // Checked again after the EXPECT above so that a failure there does not lead to
        // dereferencing an empty optional.
        if (snel) {
            EXPECT_EQ(*snel, g.regels);
        }
        EXPECT_EQ(o.stil, g.stil);
        EXPECT_EQ(o.acties, g.acties);
        // The lines built from the Qt-side reading must equal the table's, e.g. "--undo --undo"
        // gives two "undo" lines and a bare launch gives the one line "heropen".
        EXPECT_EQ(regelsVoor(o), g.regels);
    }
}

// Round trip for every entry in actieOpties: parsing "--name" gives one action, that action gives
// one line, and doelVan reads that line back as the same Doel.
TEST(CommandLine, TheRunningOneReadsTheLinesBack) {
    for (const ActieOptie& a : actieOpties) {
        const QString optie = QStringLiteral("--") + a.naam;
        SCOPED_TRACE(optie.toStdString());
        const Opdracht o = leesOpdracht({"brimvel", optie});
        ASSERT_EQ(o.acties.size(), 1);
        const QList<QByteArray> regels = regelsVoor(o);
        ASSERT_EQ(regels.size(), 1);
        EXPECT_EQ(doelVan(regels.first()), o.acties.first());
        EXPECT_FALSE(isHeropen(regels.first()));
    }
    EXPECT_TRUE(isHeropen("heropen"));
    EXPECT_EQ(doelVan("heropen"), std::nullopt);
    // doelVan matches only exact lines: the empty line, other case, a trailing space and unknown
    // words all give nullopt.
    for (const QByteArray onbekend : {"", "PEN", "pen ", "quit", "digibord", "gereedschap"})
        EXPECT_EQ(doelVan(onbekend), std::nullopt) << onbekend.constData();
}

// Whatever a hot key or a toolbar button does to the drawing, a command does too, and the
// desktop's menu offers it under the toolbar's word.
TEST(CommandLine, EveryActionHasACommandAndADesktopActionWithTheToolbarsWord) {
    const QString item = bureaubladItem();
    for (const ActieRegel& r : actieTabel()) {
        // Rows without a hot key are skipped, except kleur and wis, which are checked anyway.
        if (!r.sneltoets && r.doel != Doel::kleur && r.doel != Doel::wis) continue;
        SCOPED_TRACE(r.tekst);
        const ActieOptie* optie = nullptr;
        // If several options share a Doel, the last one found is used.
        for (const ActieOptie& o : actieOpties)
            if (o.doel == r.doel) optie = &o;
        ASSERT_TRUE(optie);
        const QString naam = QString::fromLatin1(optie->naam);
        // The trailing newline after ']' keeps "clip" from matching the "clip-freehand" header.
        const qsizetype begin = item.indexOf("\n[Desktop Action " + naam + "]\n");
        ASSERT_GE(begin, 0);
        // The search starts after begin because begin points at the newline that comes before the
        // header.
        const qsizetype eind = item.indexOf("\n\n", begin + 1); // the end of its section, or of the entry
        // eind + 1 keeps the section's last newline, so the "\n...\n" checks also match its final
        // line.
        const QString actie = eind < 0 ? item.mid(begin) : item.mid(begin, eind + 1 - begin);
        EXPECT_TRUE(actie.contains("\nExec=brimvel --" + naam + "\n"));
        EXPECT_TRUE(actie.contains("\nName=" + Taal::tekst("en", r.tekst) + "\n"));
        for (const QString& code : Taal::codes()) {
            if (code != "en") {
                EXPECT_TRUE(actie.contains("\nName[" + code + "]=" + Taal::tekst(code, r.tekst) + "\n"));
            }
        }
        // The name must be a whole entry of the Actions= list; it may be preceded only by entries
        // made of lowercase letters and hyphens, each ending in ';'.
        EXPECT_TRUE(item.contains(QRegularExpression("\nActions=([a-z-]+;)*" + naam + ";")));
    }
    // The words the desktop used to say otherwise.
    for (const char* regel : {"Name[es]=Lápiz", "Name[nl]=Terug", "Name[nl]=Alles weg"})
        EXPECT_TRUE(item.contains(QString::fromUtf8(regel))) << regel;
}

TEST(CommandLine, TheDesktopEntryAndAppStreamDataAreValidInEveryLanguage) {
    QTemporaryDir map;
    const QString bureaublad = map.filePath("brimvel.desktop");
    QFile f(bureaublad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bureaubladItem().toUtf8());
    f.close();
    // Merged channels put the validator's warnings and errors in the one buffer that is read
    // below.
    QProcess controle;
    controle.setProcessChannelMode(QProcess::MergedChannels);
    controle.start("desktop-file-validate", {bureaublad});
    ASSERT_TRUE(controle.waitForFinished(30000));
    // The streamed readAll() runs only when this check fails, so on success the output is still
    // unread for the next line.
    EXPECT_EQ(controle.exitCode(), 0) << controle.readAll().toStdString();
    // A valid entry must also produce no output at all from the validator.
    EXPECT_TRUE(controle.readAll().trimmed().isEmpty()); // not even a hint

    // The template carries marker comments where the translated summary and paragraph belong. The
    // output must hold one line per language at each marker's indent, and no markers may remain.
    const QString data =
        appstreamData("<c>\n  <!-- vertaald: summary -->\n  <d>\n    <!-- vertaald: p -->\n  </d>\n</c>");
    for (const QString& code : Taal::codes()) {
        SCOPED_TRACE(code.toStdString());
        // English lines carry no xml:lang attribute; every other code gets one.
        const QString taal = code == "en" ? QString() : " xml:lang=\"" + code + '"';
        EXPECT_TRUE(
            data.contains("\n  <summary" + taal + ">" + Taal::tekst(code, "samenvatting") + "</summary>\n"));
        EXPECT_TRUE(data.contains("\n    <p" + taal + ">" + Taal::tekst(code, "omschrijving") + "</p>\n"));
        // The desktop entry's Comment uses the same translated summary text.
        EXPECT_TRUE(
            bureaubladItem().contains(QString(code == "en" ? "\nComment=" : "\nComment[" + code + "]=") +
                                      Taal::tekst(code, "samenvatting") + "\n"));
    }
    EXPECT_FALSE(data.contains("vertaald"));
}

namespace {

struct Uitkomst {
    // A code of -1 stays when the process timed out or did not exit normally.
    int code = -1;
    QString uit, fout;
};

// Runs Brimvel as a terminal would, with a home of its own and no display.
Uitkomst draai(const QStringList& argumenten, const QString& thuis,
               const QList<QPair<QString, QString>>& extra = {}) {
    // Removing the display variables leaves no display to reach. Removing the XDG directories
    // means the temporary HOME decides where configuration and data go.
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    for (const char* weg :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        omgeving.remove(weg);
    omgeving.insert("HOME", thuis);
    // English is forced so that the messages compared below do not depend on the machine.
    omgeving.insert("LANGUAGE", "en");
    omgeving.insert("LANG", "en_GB.UTF-8");
    for (const auto& [naam, waarde] : extra)
        omgeving.insert(naam, waarde);
    QProcess p;
    p.setProcessEnvironment(omgeving);
    p.start(BRIMVEL_EXE, argumenten);
    Uitkomst u;
    // After 60 seconds the process is killed and waited for, and the Uitkomst returns with code -1
    // and no output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return u;
    }
    u.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    u.uit = QString::fromLocal8Bit(p.readAllStandardOutput());
    u.fout = QString::fromLocal8Bit(p.readAllStandardError());
    return u;
}

} // namespace

// Help must list each option. Version prints exactly one line with the version. A mistake exits
// non-zero, writes nothing to stdout, and names the bad word on stderr, followed by the usage.
TEST(CommandLine, HelpVersionAndMistakesNeedNoDisplay) {
    QTemporaryDir thuis;
    for (const char* hulp : {"--help", "-h"}) {
        const Uitkomst u = draai({hulp}, thuis.path());
        EXPECT_EQ(u.code, 0) << hulp;
        for (const char* optie : {"--stil", "--toggle", "--pen", "--undo", "--redo", "--clear", "--version"})
            EXPECT_TRUE(u.uit.contains(optie)) << optie;
    }

    const Uitkomst versie = draai({"--version"}, thuis.path());
    EXPECT_EQ(versie.code, 0);
    EXPECT_EQ(versie.uit, QStringLiteral("Brimvel %1\n").arg(Versie::tekst));

    const Uitkomst fout = draai({"--stilte"}, thuis.path());
    EXPECT_NE(fout.code, 0);
    EXPECT_TRUE(fout.uit.isEmpty());
    EXPECT_TRUE(fout.fout.contains("stilte"));
    EXPECT_TRUE(fout.fout.contains("--toggle")) << "the usage follows the mistake";
}

// Each environment lacks a usable X display. The process must fail with a one-line message that
// names what it needs, and must log the same failure.
TEST(CommandLine, OnlyWaylandSaysItNeedsX11) {
    QTemporaryDir thuis;
    struct Geval {
        QList<QPair<QString, QString>> omgeving;
        const char* woorden;
    };
    const Geval gevallen[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, "X11 or XWayland"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, "X11 or XWayland"},
        {{}, "X11 display"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.woorden);
        const Uitkomst u = draai({}, thuis.path(), g.omgeving);
        EXPECT_GT(u.code, 0);
        // Exactly one newline, so the message is a single line.
        EXPECT_EQ(u.fout.count('\n'), 1) << u.fout.toStdString();
        EXPECT_TRUE(u.fout.contains(g.woorden)) << u.fout.toStdString();
        QFile log(thuis.path() + "/.local/share/Brimvel/log.txt");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The log line after "Start mislukt: " must contain stderr's trimmed message without its
        // first nine characters.
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Start mislukt: " + u.fout.trimmed().mid(9)));
    }
}
