/*
 * Exercises the teacher extension endpoint of the test site over HTTP. A DraaiendeSite serves on a
 * loopback port, requests carry the login-form cookie and the toolbar header from balk, and stored
 * items are read back through the class JSON feed and the class page. The cases fix the answers:
 * 403 without the header whatever the method, 405 for other methods with it, 401 without a valid
 * login even for a broken body, and 400 with a reason for a bad body. Every bad body is derived
 * from one valid one.
 */
#include "hulp.h"

#include <QDateTime>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace proefsite::test;

namespace {

const char* const pad = "/api/leerkracht/extensie";

// Reads a class's stored items from the feed; with no reply it returns an empty array, so later
// counts fail instead of crashing.
QJsonArray klasItems(const DraaiendeSite& s, const std::string& klas) {
    auto res = s.client().Get("/proef/klas/" + klas + ".json");
    EXPECT_TRUE(res && res->status == 200);
    return res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).array() : QJsonArray();
}

std::string tekst(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// The smallest body accepted for class k1; met and zonder change or drop one key of it so each
// case holds a single fault.
QJsonObject geldig() {
    return {{"klasId", "k1"},
            {"beeld", QString::fromStdString(jpegUrl())},
            {"aanwijzing", "Kijk"},
            {"kijken", false}};
}

std::string met(const char* sleutel, const QJsonValue& waarde) {
    QJsonObject o = geldig();
    o.insert(sleutel, waarde);
    return tekst(o);
}

std::string zonder(const char* sleutel) {
    QJsonObject o = geldig();
    o.remove(sleutel);
    return tekst(o);
}

std::string metBeeld(const std::string& beeld) {
    return met("beeld", QString::fromStdString(beeld));
}

std::string metVraag(const QJsonValue& vraag) {
    return met("vraag", vraag);
}

std::string base64(const QByteArray& bytes) {
    return bytes.toBase64().toStdString();
}

} // namespace

TEST(Api, WithoutTheToolbarHeaderNoAccessAndOtherMethodsGive405) {
    DraaiendeSite s;
    const std::string cookie = inloggenMetFormulier(s);
    for (const char* methode : {"GET", "POST", "PUT", "DELETE"}) {
        // The null entry leaves the header out; empty, "0", "true" and "11" are refused too, while
        // balk's "1" is the value the later tests send.
        for (const char* waarde : {static_cast<const char*>(nullptr), "", "0", "true", "11"}) {
            httplib::Request req;
            req.method = methode;
            req.path = pad;
            req.headers.emplace("Cookie", cookie);
            if (waarde) req.headers.emplace("x-zarpim-balk", waarde);
            // A valid body goes with each POST so the refusal cannot come from validation; the
            // empty k1 feed afterwards shows nothing was stored.
            if (std::string(methode) == "POST") req.body = tekst(geldig());
            auto res = s.client().send(req);
            ASSERT_TRUE(res) << methode;
            EXPECT_EQ(res->status, 403) << methode << " " << (waarde ? waarde : "(geen)");
            EXPECT_TRUE(jsonObject(res).value("fout").isString()) << res->body;
        }
    }
    EXPECT_EQ(klasItems(s, "k1").size(), 0);

    for (const char* methode : {"PUT", "PATCH", "DELETE", "OPTIONS"}) {
        httplib::Request req;
        req.method = methode;
        req.path = pad;
        req.headers = balk(cookie);
        auto res = s.client().send(req);
        ASSERT_TRUE(res) << methode;
        EXPECT_EQ(res->status, 405) << methode;
        EXPECT_EQ(res->get_header_value("Allow"), "GET, POST") << methode;
    }
}

TEST(Api, SendingWithoutLoginIs401) {
    DraaiendeSite s;
    // The /tv page hands out a session that exists but is not logged in, tried here beside no
    // cookie and a made-up session id.
    const std::string nietIngelogd = tvCode(s).first;
    for (const std::string& cookie : {std::string(), nietIngelogd, std::string("proefsessie=onzin")}) {
        // Even a broken body must give 401 here, never a body error.
        for (const std::string& body : {tekst(geldig()), std::string("{kapot")}) {
            auto res = s.client().Post(pad, balk(cookie), body, "application/json");
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 401) << cookie << " " << body;
            EXPECT_EQ(res->body, R"({"fout":"niet ingelogd"})");
        }
    }
    EXPECT_EQ(klasItems(s, "k1").size(), 0);
}

TEST(Api, BadBodiesGive400WithAReason) {
    DraaiendeSite s;
    const std::string cookie = inloggenMetFormulier(s);
    // A bare Base64 payload whose bytes start like a JPEG, used below behind a wrong prefix or
    // none.
    const std::string jpeg = base64(QByteArray("\xFF\xD8\xFF\xE0 genoeg bytes", 16));
    // The error names 150000 characters: 4 marker bytes plus 112481 filler make 112485 bytes,
    // whose Base64 is 37495 groups of four, 149980 characters, and the 23-character prefix brings
    // it to 150003.
    const std::string teLang = jpegUrl(112481);
    ASSERT_EQ(teLang.size(), 150003u);

    // Empty, cut-off or a hundred thousand brackets deep, the text must give a JSON error; an
    // array is named as not an object, while a bare string or null counts as bad JSON. klasId must
    // be a string naming one of the logged-in teacher's own classes, matched case-sensitively; k3
    // exists but belongs to the other teacher.
    const std::pair<std::string, std::string> gevallen[] = {
        {"", "JSON"},
        {"{", "JSON"},
        {R"({"klasId":"k1",})", "JSON"},
        {std::string(100000, '[') + std::string(100000, ']'), "JSON"},
        {"[1,2]", "object"},
        {R"("tekst")", "JSON"},
        {"null", "JSON"},
        {zonder("klasId"), "klasId"},
        {met("klasId", 1), "klasId"},
        {met("klasId", "k9"), "klasId"},
        {met("klasId", "K1"), "klasId"},
        {met("klasId", "k3"), "klasId"}, // Meester Bas's class
        {zonder("beeld"), "beeld"},
        {met("beeld", 5), "beeld"},
        {metBeeld("data:image/png;base64," + jpeg), "data:image/jpeg;base64,"},
        {metBeeld(jpeg), "data:image/jpeg;base64,"},
        {metBeeld(" data:image/jpeg;base64," + jpeg), "data:image/jpeg;base64,"},
        {metBeeld(teLang), "150000"},
        {metBeeld("data:image/jpeg;base64,/9j/4A@@"), "Base64"},
        {metBeeld("data:image/jpeg;base64,/9j/4AB"), "Base64"},    // padding missing
        {metBeeld("data:image/jpeg;base64,/9j/\n4AAA"), "Base64"}, // whitespace
        {metBeeld("data:image/jpeg;base64,/9j/=AAA"), "Base64"},   // padding in the middle
        {metBeeld("data:image/jpeg;base64,/9j/4B=="), "Base64"},   // stray bits: not the canonical form
        {metBeeld("data:image/jpeg;base64," + base64("GIF89a")), "JPEG"},
        {metBeeld("data:image/jpeg;base64,"), "JPEG"},
        {metBeeld("data:image/jpeg;base64,/w=="), "JPEG"}, // a single FF byte
        {zonder("aanwijzing"), "aanwijzing"},
        {met("aanwijzing", QJsonValue::Null), "aanwijzing"},
        {zonder("kijken"), "kijken"},
        {met("kijken", "true"), "kijken"},
        {met("kijken", 1), "kijken"},
        {metVraag("tekst"), "vraag"},
        {metVraag(QJsonValue::Null), "vraag"},
        {metVraag(QJsonArray{}), "vraag"},
        {metVraag(QJsonObject{{"soort", "open"}, {"antwoord", ""}}), "soort"},
        {metVraag(QJsonObject{{"soort", "TEKST"}, {"antwoord", ""}}), "soort"},
        {metVraag(QJsonObject{{"antwoord", "A"}}), "soort"},
        {metVraag(QJsonObject{{"soort", "abcd"}}), "antwoord"},
        {metVraag(QJsonObject{{"soort", "getal"}, {"antwoord", 3}}), "antwoord"},
    };
    // The image must start exactly with the JPEG data URL prefix and hold canonical Base64 whose
    // bytes begin like a JPEG; vraag, when present, must be an object with a known lower-case
    // soort and a string antwoord.
    for (const auto& [body, reden] : gevallen) {
        auto res = s.client().Post(pad, balk(cookie), body, "application/json");
        const std::string kort = body.substr(0, 120);
        ASSERT_TRUE(res) << kort;
        EXPECT_EQ(res->status, 400) << kort;
        const QJsonObject o = jsonObject(res);
        // The error reply holds only the fout key, and its text must contain the word for the
        // offending field.
        EXPECT_EQ(o.size(), 1) << res->body;
        EXPECT_NE(o.value("fout").toString().toStdString().find(reden), std::string::npos)
            << kort << " -> " << res->body;
    }
    for (const char* klas : {"k1", "k2", "k3"})
        EXPECT_EQ(klasItems(s, klas).size(), 0) << klas;
}

TEST(Api, ValidSubmissionsAreStoredAndShown) {
    DraaiendeSite s;
    const std::string cookie = inloggenMetFormulier(s);
    // 112478 filler bytes make 112482 bytes, exactly 37494 Base64 groups, so 149976 characters
    // plus the 23-character prefix give 149999, the longest length under the limit.
    const std::string grootst = jpegUrl(112478); // the longest a multiple of four allows
    ASSERT_EQ(grootst.size(), 149999u);

    QJsonObject wisbordje = geldig();
    wisbordje.insert("aanwijzing", "Schrijf <b>&</b> één");
    QJsonObject laatZien = geldig();
    laatZien.insert("klasId", "k2");
    laatZien.insert("kijken", true);
    laatZien.insert("beeld", QString::fromStdString(grootst));
    QJsonObject vraag = geldig();
    vraag.insert("vraag", QJsonObject{{"soort", "abcd"}, {"antwoord", "B"}});
    vraag.insert("extra", "wordt genegeerd");
    QJsonObject leegAntwoord = geldig();
    leegAntwoord.insert("vraag", QJsonObject{{"soort", "getal"}, {"antwoord", ""}});

    for (const QJsonObject& o : {wisbordje, laatZien, vraag, leegAntwoord}) {
        auto res = s.client().Post(pad, balk(cookie), tekst(o), "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(res->body, R"({"ok":true})");
    }

    const QJsonArray k1 = klasItems(s, "k1");
    ASSERT_EQ(k1.size(), 3);
    // Feed items come oldest first and the kind is derived: without vraag, kijken false gives
    // wisbordje and kijken true gives laat zien, and any vraag gives vraag.
    const QJsonObject eerste = k1[0].toObject();
    EXPECT_EQ(eerste.value("soort"), "wisbordje");
    EXPECT_EQ(eerste.value("aanwijzing"), "Schrijf <b>&</b> één");
    EXPECT_EQ(eerste.value("kijken"), false);
    EXPECT_EQ(eerste.value("leerkracht"), "juf");
    // The feed reports only the image's length: the default URL's 20 bytes give 28 Base64
    // characters, plus the 23-character prefix, 51.
    EXPECT_EQ(eerste.value("beeldLengte").toInteger(), static_cast<qint64>(jpegUrl().size()));
    EXPECT_FALSE(eerste.contains("beeld"));
    EXPECT_FALSE(eerste.contains("vraag"));
    EXPECT_TRUE(QDateTime::fromString(eerste.value("tijd").toString(), Qt::ISODateWithMs).isValid());
    // velden lists the body's keys sorted, with the nested vraag keys added as dotted paths.
    EXPECT_EQ(eerste.value("velden").toArray(), (QJsonArray{"aanwijzing", "beeld", "kijken", "klasId"}));
    EXPECT_EQ(k1[1].toObject().value("soort"), "vraag");
    EXPECT_EQ(k1[1].toObject().value("velden").toArray(),
              (QJsonArray{"aanwijzing", "beeld", "extra", "kijken", "klasId", "vraag", "vraag.antwoord",
                          "vraag.soort"}));
    EXPECT_EQ(tekst(k1[1].toObject().value("vraag").toObject()), R"({"antwoord":"B","soort":"abcd"})");
    EXPECT_EQ(tekst(k1[2].toObject().value("vraag").toObject()), R"({"antwoord":"","soort":"getal"})");

    const QJsonArray k2 = klasItems(s, "k2");
    ASSERT_EQ(k2.size(), 1);
    EXPECT_EQ(k2[0].toObject().value("soort"), "laat zien");
    EXPECT_EQ(k2[0].toObject().value("beeldLengte").toInteger(), 149999);
    EXPECT_EQ(klasItems(s, "k3").size(), 0);

    // The HTML page escapes the hint, so the raw tag must not appear, and embeds the image through
    // its full data URL.
    auto pagina = s.client().Get("/klas/k1");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->status, 200);
    EXPECT_NE(pagina->body.find("<title>Groep 7</title>"), std::string::npos);
    EXPECT_NE(pagina->body.find("Schrijf &lt;b&gt;&amp;&lt;/b&gt; één"), std::string::npos);
    EXPECT_EQ(pagina->body.find("<b>&"), std::string::npos);
    EXPECT_NE(pagina->body.find("<img alt=\"\" src=\"" + jpegUrl() + "\""), std::string::npos);
    EXPECT_NE(pagina->body.find("<dd class=\"antwoordsoort\">abcd</dd>"), std::string::npos);
    EXPECT_NE(pagina->body.find("<dd class=\"antwoord\">B</dd>"), std::string::npos);
    EXPECT_NE(pagina->body.find("<dd class=\"antwoordsoort\">getal</dd>\n<dt>Goede antwoord</dt><dd "
                                "class=\"antwoord\"><em>(geen"),
              std::string::npos);
    EXPECT_NE(pagina->body.find("<dd class=\"soort\">wisbordje</dd>"), std::string::npos);
    EXPECT_NE(s.client().Get("/klas/k2")->body.find("laat zien"), std::string::npos);

    EXPECT_EQ(s.client().Get("/klas/k9")->status, 404);
    EXPECT_EQ(s.client().Get("/proef/klas/k9.json")->status, 404);
}

TEST(Api, AClassKeepsTheLastHundred) {
    DraaiendeSite s;
    const std::string cookie = inloggenMetFormulier(s);
    auto client = s.client();
    // 101 submissions numbered 0 to 100 go to k1; only the newest hundred remain, so 0 is dropped
    // and the feed runs from 1 to 100.
    for (int i = 0; i <= 100; ++i)
        ASSERT_EQ(
            client.Post(pad, balk(cookie), met("aanwijzing", QString::number(i)), "application/json")->status,
            200);
    const QJsonArray k1 = klasItems(s, "k1");
    ASSERT_EQ(k1.size(), 100);
    EXPECT_EQ(k1.first().toObject().value("aanwijzing"), "1");
    EXPECT_EQ(k1.last().toObject().value("aanwijzing"), "100");
}
