#include "app/opdrachtregel.h"

#include "app/startregels.h"
#include "basis/taal.h"
#include "platform/toetsnaam.h"

#include <QCommandLineParser>

namespace {

// The option's explanation, with the hot key that does the same where there is one.
QString uitlegVan(const ActieOptie& o) {
    QString uitleg = QString::fromLatin1(o.uitleg);
    for (const ActieRegel& r : actieTabel())
        if (r.doel == o.doel && r.sneltoets) {
            uitleg.chop(1); // the full stop goes after the key
            uitleg += " (" + Toetsnaam::combinatie(QChar::fromLatin1(r.letter), "Ctrl") + ").";
        }
    return uitleg;
}

// The parser and its options, the same for reading and for the usage text.
struct Lezer {
    QCommandLineParser p;
    QCommandLineOption stil{stilOptie, "Start hidden: no toolbar, drawing layer or notice until shown."};
    QCommandLineOption hulp{QStringList{"h", "help"}, "Show this help and stop."};
    QCommandLineOption versie{QStringList{"v", "version"}, "Show the version and stop."};

    Lezer() {
        p.setApplicationDescription(
            "Brimvel: draw on top of any application, and clip the screen to a class.\n"
            "A later start passes its actions to the Brimvel that is running; where none runs,\n"
            "Brimvel starts and then does them.");
        p.addOption(stil);
        for (const ActieOptie& o : actieOpties)
            p.addOption(QCommandLineOption(QString::fromLatin1(o.naam), uitlegVan(o)));
        p.addOption(hulp);
        p.addOption(versie);
    }
};

} // namespace

Opdracht leesOpdracht(const QStringList& argumenten) {
    Lezer l;
    Opdracht o;
    if (!l.p.parse(argumenten.isEmpty() ? QStringList{"brimvel"} : argumenten)) {
        o.soort = Opdracht::Soort::fout;
        o.fout = l.p.errorText();
        return o;
    }
    if (!l.p.positionalArguments().isEmpty()) {
        o.soort = Opdracht::Soort::fout;
        o.fout = "Unexpected argument: " + l.p.positionalArguments().first();
        return o;
    }
    if (l.p.isSet(l.hulp)) {
        o.soort = Opdracht::Soort::hulp;
        return o;
    }
    if (l.p.isSet(l.versie)) {
        o.soort = Opdracht::Soort::versie;
        return o;
    }
    o.stil = l.p.isSet(l.stil);
    // optionNames() keeps the order of the command line, repeats included.
    for (const QString& naam : l.p.optionNames())
        for (const ActieOptie& a : actieOpties)
            if (naam == QLatin1StringView(a.naam)) o.acties.append(a.doel);
    return o;
}

QString gebruikTekst() {
    return Lezer().p.helpText();
}

QList<QByteArray> regelsVoor(const Opdracht& opdracht) {
    QList<QByteArray> regels;
    for (Doel d : opdracht.acties)
        for (const ActieOptie& a : actieOpties)
            if (a.doel == d) regels.append(a.naam);
    if (regels.isEmpty() && !opdracht.stil) regels.append(heropenRegel);
    return regels;
}

std::optional<Doel> doelVan(const QByteArray& regel) {
    for (const ActieOptie& a : actieOpties)
        if (regel == a.naam) return a.doel;
    return std::nullopt;
}

bool isHeropen(const QByteArray& regel) {
    return regel == heropenRegel;
}

QString bezetTekst(const QList<Actie>& bezet) {
    // Two sentences, each on a line of its own, so the notice stays narrower than a small screen.
    QString tekst = Taal::t("sneltoetsBezet").replace(QStringLiteral(". "), QStringLiteral(".\n"));
    for (const Actie& a : bezet)
        for (const ActieOptie& o : actieOpties)
            if (o.doel == a.doel)
                tekst += "\n" + Taal::sneltoets(a.letter) + QStringLiteral(":  brimvel --") +
                         QLatin1StringView(o.naam);
    return tekst;
}
