/*
 * Checks the text tables behind Taal and the lookups built on them. Every language table must
 * carry the same keys, placeholders and symbols as the Dutch one, and French must follow its own
 * punctuation rules. Lookups fall back to Dutch and then to the key itself. The language code is
 * picked from a setting and the system's preferred languages, and the website origin is picked
 * from a setting and that code. One test writes settings through Instellingen and clears them
 * again, so the process-wide settings are shared with the other tests.
 */
#include "basis/instellingen.h"
#include "basis/taal.h"
#include "platform/toetsnaam.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

// Collects one language's keys as a set, so whole tables can be compared at once whatever order
// their keys are stored in.
QSet<QString> sleutelsVan(const QString& code) {
    const auto& taal = Taal::woorden().value(code);
    return QSet<QString>(taal.keyBegin(), taal.keyEnd());
}

// SCOPED_TRACE and gtest's `<<` messages cannot print a QString, so every label is turned into a
// std::string first.
std::string tekst8(const QString& s) {
    return s.toStdString();
}

} // namespace

// The QStringList comparison also checks order, so codes() must list "nl" first and "es" last.
TEST(Taal, EveryLanguageHasTheSame73KeysWithText) {
    const QStringList verwacht{"nl", "en", "de", "fr", "es"};
    EXPECT_EQ(Taal::codes(), verwacht);
    EXPECT_EQ(Taal::woorden().size(), verwacht.size());

    const QSet<QString> nederlands = sleutelsVan("nl");
    // The Dutch key set is the reference: a key added to or dropped from just one language makes
    // the set comparison below fail for that code.
    EXPECT_EQ(nederlands.size(), 73);
    for (const QString& code : verwacht) {
        SCOPED_TRACE(tekst8(code));
        // ASSERT ends the test for a missing code, since every later check would only be reading
        // an empty table.
        ASSERT_TRUE(Taal::woorden().contains(code));
        EXPECT_EQ(Taal::woorden().value(code).size(), 73);
        EXPECT_EQ(sleutelsVan(code), nederlands);
        for (const QString& tekst : Taal::woorden().value(code)) {
            // A text of only spaces fails the first check; " Gum" or "Gum\n" passes the first and
            // fails the second.
            EXPECT_FALSE(tekst.trimmed().isEmpty());
            EXPECT_EQ(tekst, tekst.trimmed());
        }
    }
}

// Callers fill in "%@" and the teacher reads the symbols as keys and paths, so
// every language must carry the same ones as the Dutch text.
TEST(Taal, PlaceholdersAndSymbolsMatchDutch) {
    const auto& nl = Taal::woorden().value("nl");
    int metPlaatshouder = 0;
    for (auto it = nl.cbegin(); it != nl.cend(); ++it) {
        const QString& sleutel = it.key();
        const QString& nederlands = it.value();
        // The comparison adds one for each Dutch text holding at least one "%@", however many it
        // holds, so the total of 4 counts texts, not placeholders.
        metPlaatshouder += nederlands.count(u"%@") > 0;
        for (const QString& code : Taal::codes()) {
            SCOPED_TRACE(tekst8(code + " " + sleutel));
            // A key missing from a translation reads as an empty string here, so its placeholder
            // count of 0 differs from the Dutch count and the case fails.
            const QString vertaald = Taal::woorden().value(code).value(sleutel);
            EXPECT_EQ(vertaald.count(u"%@"), nederlands.count(u"%@"));
            // "⌃⌥B" is counted as one three-character sequence. A symbol is only checked when the
            // Dutch text has it, so a translation may add one the Dutch text lacks.
            for (const QStringView symbool :
                 {QStringView(u"⌃⌥B"), QStringView(u"›"), QStringView(u"·"), QStringView(u"…")}) {
                if (nederlands.contains(symbool)) {
                    EXPECT_EQ(vertaald.count(symbool), nederlands.count(symbool));
                }
            }
        }
    }
    // Three of the four texts with a placeholder are named below, each with exactly one "%@"; the
    // fourth is covered only by this total.
    EXPECT_EQ(metPlaatshouder, 4);
    EXPECT_EQ(nl.value("updateKnop").count(u"%@"), 1);
    EXPECT_EQ(nl.value("updateKlaar").count(u"%@"), 1);
    EXPECT_EQ(nl.value("updateZelf").count(u"%@"), 1);
}

TEST(Taal, FrenchSpaceBeforePunctuationAndStraightApostrophe) {
    const auto& fr = Taal::woorden().value("fr");
    for (auto it = fr.cbegin(); it != fr.cend(); ++it) {
        SCOPED_TRACE(tekst8(it.key()));
        const QString& s = it.value();
        for (qsizetype i = 0; i < s.size(); ++i) {
            // Each of ? ; : ! needs a plain space just before it. ASSERT_GT stops this key if such
            // a mark opens the text, before s[i - 1] would read before the start.
            if (QStringView(u"?;:!").contains(s[i])) {
                ASSERT_GT(i, 0);
                EXPECT_EQ(s[i - 1], u' ') << tekst8(s);
            }
        }
        // Only updateKlaar may use the curly apostrophe, and it must use no straight one; every
        // other French text must not have the curly one.
        if (it.key() == "updateKlaar") {
            EXPECT_TRUE(s.contains(u'’'));
            EXPECT_FALSE(s.contains(u'\''));
        } else {
            EXPECT_FALSE(s.contains(u'’')) << tekst8(s);
        }
    }
    // The other languages keep the plain apostrophe and the plain space.
    for (const QString& code : Taal::codes()) {
        for (const QString& s : Taal::woorden().value(code)) {
            // U+00A0 and U+202F are the no-break and narrow no-break spaces, so the space before
            // French punctuation must be the ordinary one.
            EXPECT_FALSE(s.contains(QChar(0x00A0)) || s.contains(QChar(0x202F))) << tekst8(s);
            if (code != "fr") {
                EXPECT_FALSE(s.contains(u'’')) << tekst8(s);
            }
        }
    }
}

// Each row pins one looked-up text exactly. The literals hold non-ASCII characters such as „ ” … ’
// à é, so they are read as UTF-8 before the comparison.
TEST(Taal, FixedTexts) {
    struct Geval {
        const char* code;
        const char* sleutel;
        const char* tekst;
    };
    const Geval gevallen[] = {
        {"nl", "updateKlaar", "Versie %@ staat klaar. Hij gaat erin bij afsluiten, of nu via het menu."},
        {"en", "updateKlaar", "Version %@ is ready. It installs when you quit, or now from the menu."},
        {"nl", "schermopname",
         "Knippen lukt hier niet: deze sessie laat Brimvel het scherm niet lezen. Log in met een X11-sessie "
         "(op het inlogscherm bijvoorbeeld „Ubuntu op Xorg”) of sta schermopname voor Brimvel toe in de "
         "instellingen van je bureaublad. Daarna de app opnieuw starten."},
        {"en", "openInstellingen", "Show me how"},
        {"nl", "sneltoets", "Ctrl+Alt+B zet de balk weg en terug"},
        {"en", "alsWisbordje", "Send as a task · whiteboard"},
        {"nl", "laden", "Even kijken welke klassen je hebt…"},
        {"en", "antwoordOptioneel", "The right answer (optional; then the board checks it)"},
        {"en", "kleur", "Colour"},
        {"de", "wis", "Alles weg"},
        {"fr", "digibord", "Tableau"},
        {"es", "inloggen", "Iniciar sesión"},
        {"de", "updateKnop", "Auf %@ aktualisieren und neu starten"},
        {"fr", "updateKnop", "Mettre à jour vers %@ et redémarrer"},
        {"es", "updateGeen", "Tienes la última versión."},
        {"fr", "updateGeen", "Tu as la dernière version."},
        {"de", "sneltoets", "Strg+Alt+B blendet die Leiste aus und ein"},
        {"fr", "sneltoets", "Ctrl+Alt+B masque et affiche la barre"},
        {"fr", "updateKlaar",
         "La version %@ est prête. Elle s’installe à la fermeture, ou maintenant via le menu."},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.code) + " " + g.sleutel);
        EXPECT_EQ(Taal::tekst(g.code, g.sleutel), QString::fromUtf8(g.tekst));
    }
}

// Away from the Mac no text the teacher reads names it; the keys read as on a PC keyboard.
TEST(Taal, OnThisComputerNoTextNamesTheMac) {
    // The rest of the test only holds away from a Mac, so it stops here on a Mac build.
    ASSERT_FALSE(Toetsnaam::isMac());
    // `\b` keeps "Mac" from matching inside a longer word such as "Macro"; either modifier symbol
    // matches anywhere.
    const QRegularExpression mac("\\bMac\\b|⌃|⌥");
    for (const QString& code : Taal::codes())
        for (const QString& sleutel : Taal::woorden().value(code).keys()) {
            SCOPED_TRACE(tekst8(code + " " + sleutel));
            EXPECT_FALSE(mac.match(Taal::tekst(code, sleutel)).hasMatch())
                << tekst8(Taal::tekst(code, sleutel));
        }
    EXPECT_EQ(Taal::tekst("fr", "loginHier"), "Plutôt se connecter sur cet ordinateur");
    EXPECT_EQ(Taal::tekst("en", "loginHier"), "Log in on this computer instead");
}

TEST(Taal, LookupFallsBackToDutchThenToTheKey) {
    // Each row shows one fallback step. "it" is no code and "EN" differs in case from "en", so
    // both get the Dutch "Gum". An unknown key comes back as itself, and "Gum" with a capital is
    // no key, so it is returned unchanged.
    EXPECT_EQ(Taal::tekst("en", "gum"), "Eraser");
    EXPECT_EQ(Taal::tekst("it", "gum"), "Gum");
    EXPECT_EQ(Taal::tekst("EN", "gum"), "Gum");
    EXPECT_EQ(Taal::tekst("en", "bestaatNiet"), "bestaatNiet");
    EXPECT_EQ(Taal::tekst("en", "Gum"), "Gum");
    EXPECT_EQ(Taal::t("bestaatNiet"), "bestaatNiet");
    EXPECT_EQ(Taal::t(""), "");
    EXPECT_EQ(Taal::t("gum"), Taal::tekst(Taal::code(), "gum"));
}

// A setting counts only when it is exactly one of the codes; otherwise only the first preferred
// language is looked at, and its first two characters must be a code in lower case. So "fr-CA"
// gives "fr", "EN-US", "e" and "C" give "nl", and "de-DE" or "DE" as a setting are passed over for
// the preference.
TEST(Taal, ChoiceOfTheLanguage) {
    struct Geval {
        std::optional<QString> instelling;
        QStringList voorkeur;
        QString verwacht;
    };
    const Geval gevallen[] = {
        {std::nullopt, {"en-US"}, "en"},
        {std::nullopt, {"en-GB", "de-DE"}, "en"},
        {std::nullopt, {"fr-CA"}, "fr"},
        {std::nullopt, {"nl"}, "nl"},
        {std::nullopt, {"es"}, "es"},
        {std::nullopt, {"pt-BR", "en-US"}, "nl"}, // only the first entry counts
        {std::nullopt, {}, "nl"},
        {std::nullopt, {""}, "nl"},
        {std::nullopt, {"e"}, "nl"},
        {std::nullopt, {"", "en-US"}, "nl"},
        {std::nullopt, {"EN-US"}, "nl"},
        {std::nullopt, {"C"}, "nl"},
        {QString("de"), {"en-US"}, "de"},
        {QString("nl"), {"fr-FR"}, "nl"},
        {QString("it"), {"en-US"}, "en"},
        {QString("it"), {"pt-BR"}, "nl"},
        {QString("DE"), {"es-ES"}, "es"},
        {QString("de-DE"), {"es-ES"}, "es"},
        {QString(""), {"fr"}, "fr"},
    };
    for (const Geval& g : gevallen) {
        // value_or puts "(geen)" in the label when there is no setting at all, so that case can be
        // told apart from an empty one.
        SCOPED_TRACE(tekst8(g.instelling.value_or("(geen)") + " | " + g.voorkeur.join(",")));
        EXPECT_EQ(Taal::kiesCode(g.instelling, g.voorkeur), g.verwacht);
    }
}

TEST(Taal, ChoiceOfTheWebsite) {
    // Read once because several rows expect the Dutch site.
    const QString nl = Taal::ingebouwdeSite("nl");
    struct Geval {
        std::optional<QString> instelling;
        QString code;
        QString verwacht;
    };
    const Geval gevallen[] = {
        {QString("https://school.example/"), "en", "https://school.example"},
        {QString("https://school.example//"), "en", "https://school.example/"}, // exactly one slash goes
        {QString("https://school.example"), "de", "https://school.example"},
        {QString("https://school.example:8443/"), "nl", "https://school.example:8443"},
        {QString("http://localhost"), "fr", "http://localhost"},
        {QString("http://localhost:8080"), "fr", "http://localhost:8080"},
        {QString("http://localhost:8080/"), "fr", "http://localhost:8080"},
        {QString("http://127.0.0.1:5000/"), "es", "http://127.0.0.1:5000"},
        {QString("http://127.0.0.1/"), "es", "http://127.0.0.1"},
        // Plain http to any other host is ignored, whatever it starts with.
        {QString("http://example.org"), "en", Taal::ingebouwdeSite("en")},
        {QString("http://example.org/"), "nl", nl},
        {QString("http://localhost.example.org"), "de", Taal::ingebouwdeSite("de")},
        {QString("http://localhost@example.org"), "de", Taal::ingebouwdeSite("de")},
        {QString("http://localhost:80@example.org"), "de", Taal::ingebouwdeSite("de")},
        {QString("http://localhost:/"), "de", Taal::ingebouwdeSite("de")},
        {QString("http://127.0.0.1.example.org:5000"), "fr", Taal::ingebouwdeSite("fr")},
        {QString("ftp://school.example"), "es", Taal::ingebouwdeSite("es")},
        {QString("HTTPS://school.example"), "es", Taal::ingebouwdeSite("es")},
        {QString(""), "en", Taal::ingebouwdeSite("en")},
        {std::nullopt, "en", Taal::ingebouwdeSite("en")},
        {std::nullopt, "nl", nl},
        {std::nullopt, "it", nl},
        {std::nullopt, "", nl},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(tekst8(g.instelling.value_or("(geen)") + " | " + g.code));
        EXPECT_EQ(Taal::kiesSite(g.instelling, g.code), g.verwacht);
    }
}

TEST(Taal, BuiltInWebsitesAreHttpsWithoutPath) {
    QSet<QString> gezien;
    for (const QString& code : Taal::codes()) {
        const QString site = Taal::ingebouwdeSite(code);
        SCOPED_TRACE(tekst8(code + " " + site));
        ASSERT_TRUE(site.startsWith("https://"));
        const QString host = site.mid(8);
        EXPECT_FALSE(host.isEmpty());
        EXPECT_FALSE(host.contains(u'/'));
        EXPECT_FALSE(host.contains(u'?') || host.contains(u'#') || host.contains(u'@'));
        gezien.insert(site);
    }
    // The set drops duplicates, so two languages sharing one site would leave fewer than five.
    EXPECT_EQ(gezien.size(), 5) << "each language has a website of its own";
}

// The chosen language stays put for the run; the website origin follows the
// setting at the next read.
TEST(Taal, WebsiteFollowsTheSettingButNotTheLanguage) {
    const QString code = Taal::code();
    EXPECT_TRUE(Taal::codes().contains(code));
    // Sets a code other than the current one ("fr" when the current one is "de"), so that an
    // unchanged code() shows the language was fixed earlier in the run and not read again.
    Instellingen::zet(Instellingen::taal, code == "de" ? "fr" : "de");
    EXPECT_EQ(Taal::code(), code);
    // Cleared so the settings left behind do not steer the other tests.
    Instellingen::wis(Instellingen::taal);

    Instellingen::wis(Instellingen::site);
    EXPECT_EQ(Taal::site(), Taal::ingebouwdeSite(code));
    Instellingen::zet(Instellingen::site, "https://a.example/");
    EXPECT_EQ(Taal::site(), "https://a.example");
    Instellingen::zet(Instellingen::site, "http://127.0.0.1:5000");
    EXPECT_EQ(Taal::site(), "http://127.0.0.1:5000");
    Instellingen::zet(Instellingen::site, "http://example.org");
    EXPECT_EQ(Taal::site(), Taal::ingebouwdeSite(code));
    // A number where text is expected is ignored, and the built-in site for the running language
    // comes back.
    Instellingen::zet(Instellingen::site, 42);
    EXPECT_EQ(Taal::site(), Taal::ingebouwdeSite(code));
    Instellingen::wis(Instellingen::site);
    EXPECT_EQ(Taal::site(), Taal::ingebouwdeSite(code));
}

// A PC keyboard has no ⌥ key: on Linux every hot key is written out as the
// keys say, in the teacher's language.
TEST(HotkeyLabels, WrittenAsThePcKeyboardSays) {
    for (const QString& code : Taal::codes())
        for (const QString& sleutel : Taal::woorden().value(code).keys()) {
            const QString tekst = Taal::tekst(code, sleutel);
            EXPECT_FALSE(tekst.contains(u'⌃') || tekst.contains(u'⌥')) << tekst8(code + " " + sleutel);
        }
    // The label is the ctrlToets text of the running language followed by "+Alt+P".
    EXPECT_EQ(Taal::sneltoets('P'), Taal::t("ctrlToets") + "+Alt+P");

    // inTekst turns each "⌃⌥" followed by a letter into the given Ctrl word, "+Alt+", and that
    // letter in upper case, so "⌃⌥p" becomes "Strg+Alt+P". A "⌃⌥" with nothing after it stays as
    // it is.
    const struct {
        const char *in, *uit;
    } gevallen[] = {
        {"⌃⌥B zet de balk weg", "Strg+Alt+B zet de balk weg"},
        {"eerst ⌃⌥p, dan ⌃⌥Z", "eerst Strg+Alt+P, dan Strg+Alt+Z"},
        {"geen toets", "geen toets"},
        {"alleen ⌃⌥", "alleen ⌃⌥"},
        {"", ""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(Toetsnaam::inTekst(QString::fromUtf8(g.in), "Strg"), QString::fromUtf8(g.uit)) << g.in;
}
