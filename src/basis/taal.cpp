#include "basis/taal.h"

#include "basis/instellingen.h"
#include "basis/versie.h"
#include "platform/toetsnaam.h"

#include <QLocale>

namespace {

// The table's own text, as written for the Mac.
QString opgeslagen(const QString& code, const QString& sleutel) {
    const Taal::Tabel& tabel = Taal::woorden();
    for (const QString& c : {code, QStringLiteral("nl")}) {
        const auto taal = tabel.constFind(c);
        if (taal == tabel.constEnd()) continue;
        const auto gevonden = taal->constFind(sleutel);
        if (gevonden != taal->constEnd()) return *gevonden;
    }
    return sleutel;
}

} // namespace

QString Taal::code() {
    // Fixed for the life of the process; a changed setting or system language
    // counts from the next start.
    static const QString gekozen =
        kiesCode(Instellingen::tekst(Instellingen::taal), QLocale::system().uiLanguages());
    return gekozen;
}

QString Taal::t(const QString& sleutel) {
    return tekst(code(), sleutel);
}

QString Taal::site() {
    return kiesSite(Instellingen::tekst(Instellingen::site), code());
}

QString Taal::kiesCode(const std::optional<QString>& taalInstelling, const QStringList& voorkeur) {
    if (taalInstelling && codes().contains(*taalInstelling)) return *taalInstelling;
    // Only the first preferred language counts: a teacher whose first choice is
    // not in the table gets Dutch, not their second choice.
    if (!voorkeur.isEmpty()) {
        const QString eerste = voorkeur.first().left(2);
        if (codes().contains(eerste)) return eerste;
    }
    return QStringLiteral("nl");
}

QString Taal::kiesSite(const std::optional<QString>& siteInstelling, const QString& code) {
    if (siteInstelling && Instellingen::isSiteOrigin(*siteInstelling)) {
        const QString& s = *siteInstelling;
        return s.endsWith(u'/') ? s.chopped(1) : s;
    }
    return ingebouwdeSite(code);
}

QString Taal::ingebouwdeSite(const QString& code) {
    if (code == u"en") return QString::fromUtf8(IngebouwdeSite::en);
    if (code == u"de") return QString::fromUtf8(IngebouwdeSite::de);
    if (code == u"fr") return QString::fromUtf8(IngebouwdeSite::fr);
    if (code == u"es") return QString::fromUtf8(IngebouwdeSite::es);
    return QString::fromUtf8(IngebouwdeSite::nl);
}

QString Taal::tekst(const QString& code, const QString& sleutel) {
    // A text that names the Mac has a row of its own for other computers, "<key>.pc".
    QString eigen = sleutel;
    if (!Toetsnaam::isMac() &&
        woorden().value(QStringLiteral("nl")).contains(sleutel + QStringLiteral(".pc")))
        eigen += QStringLiteral(".pc");
    return Toetsnaam::inTekst(opgeslagen(code, eigen), opgeslagen(code, QStringLiteral("ctrlToets")));
}

QString Taal::sneltoets(char letter) {
    return Toetsnaam::combinatie(QChar::fromLatin1(letter), opgeslagen(code(), QStringLiteral("ctrlToets")));
}
