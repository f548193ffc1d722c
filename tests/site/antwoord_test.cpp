/*
 * Checks the browser bridge pieces in isolation: Brugscript builds the JavaScript for a request
 * and parses the notices the page logs back, Antwoord turns the reported result into ok, status
 * and optional object data, and WebVenster decides which links may go to the outside browser. Data
 * flows from bouw through the page to a notice that lees reads, whose resultaat goes to
 * Antwoord::uitResultaat, as the unreadable-notice case shows. A notice is a fixed prefix, a
 * 32-character hex nonce and then either a JSON object or a piece of data text after " +".
 */
#include "site/antwoord.h"
#include "site/brugscript.h"
#include "site/webvenster.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

// Wrapping the text in an array lets bare values such as null, a number or a string be read, since
// the document parser takes only an object or an array; the first element is returned.
QJsonValue json(const char* tekst) {
    return QJsonDocument::fromJson(QByteArray("[") + tekst + "]").array().at(0);
}

} // namespace

TEST(Antwoord, FromTheResultOfTheScript) {
    struct Geval {
        const char* naam;
        const char* resultaat;
        bool er;
        bool ok;
        int status;
        const char* data; // nullptr: no data
    };
    // The result must be an object, or there is no reply at all; ok is only true for the boolean
    // true, status is 0 unless it is a whole number that fits in an int, and data is kept only
    // when it is JSON text of an object, so arrays, bare values, broken text, null and non-text
    // data all give none.
    const Geval gevallen[] = {
        {"object body", R"({"ok":true,"status":200,"data":"{\"ingelogd\":false}"})", true, true, 200,
         R"({"ingelogd":false})"},
        {"204 without body", R"({"ok":true,"status":204,"data":"null"})", true, true, 204, nullptr},
        {"array body", R"({"ok":true,"status":200,"data":"[1,2,3]"})", true, true, 200, nullptr},
        {"bare value", R"({"ok":true,"status":200,"data":"12"})", true, true, 200, nullptr},
        {"text that is no JSON", R"({"ok":true,"status":200,"data":"{kapot"})", true, true, 200, nullptr},
        {"401 with object", R"({"ok":false,"status":401,"data":"{\"fout\":\"niet ingelogd\"}"})", true, false,
         401, R"({"fout":"niet ingelogd"})"},
        {"500 with text", R"({"ok":false,"status":500,"data":"null"})", true, false, 500, nullptr},
        {"data not text", R"({"ok":true,"status":200,"data":{"a":1}})", true, true, 200, nullptr},
        {"ok not a boolean", R"({"ok":"true","status":200})", true, false, 200, nullptr},
        {"status not whole", R"({"ok":true,"status":200.5})", true, true, 0, nullptr},
        {"status text", R"({"ok":true,"status":"200"})", true, true, 0, nullptr},
        {"status beyond int", R"({"ok":true,"status":1e12})", true, true, 0, nullptr},
        {"empty object", R"({})", true, false, 0, nullptr},
        {"array", R"([1])", false, false, 0, nullptr},
        {"text", R"("ok")", false, false, 0, nullptr},
        {"null", R"(null)", false, false, 0, nullptr},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        const auto a = Antwoord::uitResultaat(json(g.resultaat));
        ASSERT_EQ(a.has_value(), g.er);
        if (!a) continue;
        EXPECT_EQ(a->ok, g.ok);
        EXPECT_EQ(a->status, g.status);
        ASSERT_EQ(a->data.has_value(), g.data != nullptr);
        if (g.data) {
            EXPECT_EQ(*a->data, QJsonDocument::fromJson(g.data).object());
        }
    }
    // An undefined value is not an object either, so it also gives no reply.
    EXPECT_FALSE(Antwoord::uitResultaat(QJsonValue(QJsonValue::Undefined)));
}

TEST(Antwoord, LoggedInOnlyForTheBooleanTrue) {
    // Builds a reply with the given data, or with none for nullptr, and asks whether it counts as
    // logged in.
    const auto met = [](const char* data) {
        Antwoord a;
        if (data) a.data = QJsonDocument::fromJson(data).object();
        return a.ingelogd();
    };
    EXPECT_TRUE(met(R"({"ingelogd":true,"klassen":[]})"));
    EXPECT_FALSE(met(R"({"ingelogd":false})"));
    // The string "true" and the number 1 do not count; only the JSON boolean true does.
    EXPECT_FALSE(met(R"({"ingelogd":"true"})"));
    EXPECT_FALSE(met(R"({"ingelogd":1})"));
    EXPECT_FALSE(met(R"({"klassen":[]})"));
    EXPECT_FALSE(met(nullptr));
}

// The request runs as the body of a function of pad, method, body, abort signal and key, and ends with the
// reply record of ok, status and the body's JSON as text.
TEST(Brugscript, TheLinesAreTheFunctionBody) {
    const QString script = Brugscript::bouw(Brugscript::nieuwNonce(), "GET", "/x", QJsonValue::Null);
    // The request code sits between the parameter list and the call exactly as regels() gives it,
    // and it ends by returning ok, status and the body as JSON text.
    EXPECT_TRUE(script.contains("(async (pad, method, body, signal, sleutel) => {\n" + Brugscript::regels() +
                                "\n})("));
    EXPECT_TRUE(Brugscript::regels().endsWith(
        "\nreturn { ok: r.ok, status: r.status, data: JSON.stringify(data) };"));
}

TEST(Brugscript, BodyIsNullOrCompactJson) {
    // No body becomes JSON null; an object becomes its compact JSON text, which parses back to the
    // same object.
    EXPECT_TRUE(Brugscript::lichaam(std::nullopt).isNull());
    const QJsonObject body{{"klasId", "k1"}, {"kijken", false}, {"aanwijzing", "Wat zie je?\n\"ja\""}};
    const QJsonValue l = Brugscript::lichaam(body);
    ASSERT_TRUE(l.isString());
    EXPECT_FALSE(l.toString().contains('\n')); // compact: the line break inside stays escaped
    EXPECT_EQ(QJsonDocument::fromJson(l.toString().toUtf8()).object(), body);
}

// Whatever a caller passes, it arrives as a value: nothing in a path or body can end the literal
// and add code of its own.
TEST(Brugscript, ArgumentsStayValues) {
    const QString nonce = Brugscript::nieuwNonce();
    // The path holds quotes, a backslash, a raw line break, the U+2028 line separator and a
    // closing script tag, each of which could end a script literal or the script if it were pasted
    // in raw.
    const QString pad = "/x'); alert(1); (\"\\\n\u2028</script>";
    const QJsonValue lichaam = Brugscript::lichaam(QJsonObject{{"a", "\"); fetch('//elders') //"}});
    const QString script = Brugscript::bouw(nonce, "POST", pad, lichaam);

    // The three arguments sit between the end of the function body and the abort signal; parsed as
    // a JSON array they must come back as exactly the values passed in.
    const QString begin = "\n})(";
    const qsizetype van = script.indexOf(begin) + begin.size();
    const qsizetype tot = script.indexOf(", ctl.signal, ", van);
    // indexOf gives -1 when the marker is missing, which makes van 3, less than the marker's 4
    // characters, so this assertion catches that case.
    ASSERT_GT(van, begin.size());
    ASSERT_GT(tot, van);
    const QJsonArray argumenten =
        QJsonDocument::fromJson(("[" + script.mid(van, tot - van) + "]").toUtf8()).array();
    ASSERT_EQ(argumenten.size(), 3);
    EXPECT_EQ(argumenten[0].toString(), pad);
    EXPECT_EQ(argumenten[1].toString(), "POST");
    EXPECT_EQ(argumenten[2], lichaam);
    // No raw line break may remain between the arguments; they all stay escaped.
    EXPECT_FALSE(script.mid(van, tot - van).contains('\n'));
}

TEST(Brugscript, NoncesAreFreshAndUnpredictable) {
    QSet<QString> gezien;
    for (int i = 0; i < 200; ++i) {
        const QString n = Brugscript::nieuwNonce();
        // Each nonce is 32 lowercase hex characters, and all 200 are distinct.
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(n).hasMatch()) << n.toStdString();
        gezien.insert(n);
    }
    EXPECT_EQ(gezien.size(), 200);
}

TEST(Brugscript, ReadingNotices) {
    const QString n(32, 'a');
    // A notice with a result: the prefix, a space, the nonce, a space and a JSON object whose
    // uitkomst becomes resultaat.
    const auto uitkomst = Brugscript::lees("brimvel-brug " + n + R"( {"uitkomst":{"ok":true,"status":204}})");
    ASSERT_TRUE(uitkomst);
    EXPECT_EQ(uitkomst->nonce, n);
    EXPECT_FALSE(uitkomst->fout);
    EXPECT_EQ(uitkomst->resultaat.toObject().value("status").toInt(), 204);

    const auto fout = Brugscript::lees("brimvel-brug " + n + R"( {"fout":"TypeError: Failed to fetch"})");
    ASSERT_TRUE(fout);
    EXPECT_EQ(fout->fout, "TypeError: Failed to fetch");
    // A notice with fout carries the error text and no piece.
    EXPECT_FALSE(fout->deel);

    // Pieces of the data text are taken as they are, JSON or not.
    for (const QString& deel : {QString(R"({"a":)"), QString(), QString("+ {\"fout\":1}")}) {
        // A piece follows the nonce after " +" and is kept verbatim, even empty or when it looks
        // like an error object.
        const auto stuk = Brugscript::lees("brimvel-brug " + n + " +" + deel);
        ASSERT_TRUE(stuk && stuk->deel);
        EXPECT_EQ(*stuk->deel, deel);
        EXPECT_FALSE(stuk->fout);
    }

    // Ours but unreadable: a result that is no object, which the reply then rejects.
    const auto kapot = Brugscript::lees("brimvel-brug " + n + " {kapot");
    ASSERT_TRUE(kapot);
    EXPECT_FALSE(kapot->fout);
    // The notice is still accepted with no error, but its result is no object, so the reply is
    // rejected further on.
    EXPECT_FALSE(Antwoord::uitResultaat(kapot->resultaat));

    // Rejected: no prefix, a nonce with nothing after it, a nonce that is too short, no space
    // after the nonce, and a prefix not at the start of the line.
    for (const QString& vreemd : QStringList{"hallo", "brimvel-brug " + n, "brimvel-brug kort {}",
                                             "brimvel-brug " + n + "x{}", "x brimvel-brug " + n + " {}"})
        EXPECT_FALSE(Brugscript::lees(vreemd)) << vreemd.toStdString();
}

TEST(WebVenster, OnlyWebAddressesGoToTheBrowser) {
    // Only http and https addresses with a host pass, whatever the case of the scheme; other
    // schemes, an http address without a host and an empty address stay in the application.
    for (const char* ja : {"https://example.org/a?b=c", "http://127.0.0.1:8080/tv/telefoon?code=AB12CD",
                           "HTTPS://EXAMPLE.ORG/"})
        EXPECT_TRUE(WebVenster::magNaarBrowser(QUrl(ja))) << ja;
    for (const char* nee : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,hoi", "ssh://host",
                            "mailto:a@b.c", "about:blank", "http:///zonderhost", ""})
        EXPECT_FALSE(WebVenster::magNaarBrowser(QUrl(nee))) << nee;
}
