/*
 * Builds, as text, the desktop entry and the AppStream data from the action table, the
 * command-line options and the word table. regels() writes one key line per language listed by
 * talen(), the bare key for English and `Key[code]` for the rest, and appstreamData() copies a
 * template line by line, replacing each of its two marker lines with one element per language.
 * Both fetch their words through woord(), so adding a language to the word table adds it to both
 * files.
 */
#include "app/opdrachtregelbestanden.h"

#include "app/startregels.h"
#include "basis/acties.h"
#include "basis/taal.h"

#include <QStringList>
#include <functional>

namespace {

// The languages of the word table, English first: its text is the one without a language code.
QStringList talen() {
    // English is put first and skipped in the loop, so it appears exactly once, first, whether or
    // not Taal::codes() lists it.
    QStringList uit{"en"};
    for (const QString& c : Taal::codes())
        if (c != u"en") uit.append(c);
    return uit;
}

// "Sleutel=…" and "Sleutel[nl]=…" for every language. Line breaks would end the entry's line.
QString regels(const QString& sleutel, const std::function<QString(const QString&)>& tekst) {
    QString uit;
    for (const QString& c : talen()) {
        const QString naam = c == u"en" ? sleutel : sleutel + '[' + c + ']';
        // simplified() turns line breaks and runs of whitespace into single spaces, which keeps
        // each entry on its one line.
        uit += naam + '=' + tekst(c).simplified() + '\n';
    }
    return uit;
}

QString woord(const QString& code, const char* sleutel) {
    return Taal::tekst(code, QString::fromLatin1(sleutel));
}

// The word of the action on the toolbar and in the menu.
const char* woordVan(Doel doel) {
    for (const ActieRegel& r : actieTabel())
        if (r.doel == doel) return r.tekst;
    return nullptr;
}

} // namespace

QString bureaubladItem() {
    QString uit = "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Version=1.0\n"
                  "Name=Brimvel\n";
    uit += regels("GenericName", [](const QString& c) { return woord(c, "soortNaam"); });
    uit += regels("Comment", [](const QString& c) { return woord(c, "samenvatting"); });
    uit += "Exec=brimvel\n"
           "Icon=brimvel\n"
           "Terminal=false\n"
           "StartupNotify=false\n"
           "Categories=Education;\n";
    // The word table keeps them as a list for people; the entry wants them each ended by ";".
    uit += regels("Keywords", [](const QString& c) {
        QString lijst;
        // Example: "draw, clip" becomes "draw;clip;".
        for (const QString& w : woord(c, "trefwoorden").split(','))
            lijst += w.trimmed() + ';';
        return lijst;
    });
    QString acties;
    for (const ActieOptie& o : actieOpties)
        acties += QString::fromLatin1(o.naam) + ';';
    // Each name here matches a `[Desktop Action name]` group written below, in the same order.
    uit += "Actions=" + acties + '\n';
    for (const ActieOptie& o : actieOpties) {
        uit += "\n[Desktop Action " + QString::fromLatin1(o.naam) + "]\n";
        const char* w = woordVan(o.doel);
        uit += regels("Name", [w](const QString& c) { return woord(c, w); });
        uit += "Exec=brimvel --" + QString::fromLatin1(o.naam) + '\n';
    }
    return uit;
}

QString appstreamData(const QString& sjabloon) {
    QStringList uit;
    for (const QString& regel : sjabloon.split('\n')) {
        const QString kaal = regel.trimmed();
        // The whitespace before the trimmed text, reused so the generated elements keep the
        // marker's indentation.
        const QString inspringing = regel.left(regel.indexOf(kaal));
        QString element;
        const char* sleutel = nullptr;
        if (kaal == u"<!-- vertaald: summary -->") {
            element = "summary";
            sleutel = "samenvatting";
        } else if (kaal == u"<!-- vertaald: p -->") {
            element = "p";
            sleutel = "omschrijving";
        } else {
            uit.append(regel);
            continue;
        }
        for (const QString& c : talen()) {
            // English gets no xml:lang attribute, being the untagged default.
            const QString taal = c == u"en" ? QString() : " xml:lang=\"" + c + '"';
            // Escaping keeps an ampersand or angle bracket in a translation from breaking the XML.
            uit.append(inspringing + '<' + element + taal + '>' + woord(c, sleutel).toHtmlEscaped() + "</" +
                       element + '>');
        }
    }
    return uit.join('\n');
}
