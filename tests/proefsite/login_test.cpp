/*
 * Drives the running site over HTTP to check both ways a session gets logged in: the teacher form
 * at /leerkracht, and a TV page whose six-character code a phone approves at /tv/goedkeuren.
 * tvCode gives a session cookie together with its waiting code, and the helper below reads a
 * cookie's login state back from the extension API. Each test starts its own DraaiendeSite, and
 * within one test all requests share that site's sessions and codes, which is what lets an
 * approval sent without a cookie log in the cookie of an earlier request.
 */
#include "hulp.h"

#include <gtest/gtest.h>

using namespace proefsite::test;

namespace {

// Reads the ingelogd flag from the extension API for the given cookie; a missing reply or a status
// other than 200 is also recorded as a failure of the current test, and the helper then returns
// false.
bool ingelogd(const DraaiendeSite& s, const std::string& cookie) {
    auto res = s.client().Get("/api/leerkracht/extensie", balk(cookie));
    EXPECT_TRUE(res && res->status == 200);
    return res && jsonObject(res).value("ingelogd").toBool();
}

} // namespace

TEST(Login, TheFormLogsInOnlyThatSessionAndGivesANewId) {
    DraaiendeSite s;
    // The TV session exists before the login, so the test can later check that this known id is
    // not the one that ends up logged in.
    auto [tvCookie, code] = tvCode(s);
    ASSERT_FALSE(tvCookie.empty());

    auto res =
        s.client().Post("/leerkracht", httplib::Headers{{"Cookie", tvCookie}},
                        httplib::Params{{"naam", "juf"}, {"wachtwoord", "appel"}, {"verder", "/digibord"}});
    ASSERT_TRUE(res);
    // 303 tells the browser to follow Location with a GET, so reloading the target page does not
    // send the password again.
    EXPECT_EQ(res->status, 303);
    EXPECT_EQ(res->get_header_value("Location"), "/digibord");
    const std::string setCookie = res->get_header_value("Set-Cookie");
    EXPECT_NE(setCookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(setCookie.find("Path=/"), std::string::npos);
    EXPECT_NE(setCookie.find("SameSite=Lax"), std::string::npos);
    // The login must hand out its own session cookie; the assertions below depend on this new id
    // being the logged-in one.
    const std::string cookie = cookieUit(res);
    ASSERT_FALSE(cookie.empty());
    EXPECT_NE(cookie, tvCookie) << "an id known before the login must not become a logged-in session";

    auto api = s.client().Get("/api/leerkracht/extensie", balk(cookie));
    ASSERT_TRUE(api);
    const QJsonObject o = jsonObject(api);
    EXPECT_EQ(o.value("ingelogd"), true);
    EXPECT_EQ(o.value("naam"), "Juf Anna");
    // Comparing the compact text pins both the contents and the order of the classes, k1 before
    // k2.
    EXPECT_EQ(QJsonDocument(o.value("klassen").toArray()).toJson(QJsonDocument::Compact),
              R"([{"id":"k1","naam":"Groep 7"},{"id":"k2","naam":"Groep 8"}])");
    EXPECT_EQ(o.value("open").toObject().value("klasId"), "k2");

    // None of these may be logged in: the earlier TV session, no cookie, an invented id of the
    // right cookie name, and a brand-new TV session.
    EXPECT_FALSE(ingelogd(s, tvCookie));
    EXPECT_FALSE(ingelogd(s, ""));
    EXPECT_FALSE(ingelogd(s, "proefsessie=" + std::string(32, '0')));
    EXPECT_FALSE(ingelogd(s, tvCode(s).first));

    // Each page must render the login state from the cookie it gets, so the same path without a
    // cookie shows the logged-out text instead.
    for (const char* pad : {"/digibord", "/digibord/los?kies=1", "/leerkracht/presentatie", "/samen/bord"}) {
        auto mijn = s.client().Get(pad, httplib::Headers{{"Cookie", cookie}});
        auto anders = s.client().Get(pad);
        ASSERT_TRUE(mijn && anders) << pad;
        EXPECT_EQ(mijn->status, 200) << pad;
        EXPECT_NE(mijn->body.find("Ingelogd als Juf Anna"), std::string::npos) << pad;
        EXPECT_NE(mijn->body.find("<title>"), std::string::npos) << pad;
        EXPECT_NE(anders->body.find("Niet ingelogd"), std::string::npos) << pad;
    }
}

TEST(Login, WrongDetailsGiveTheFormWith401) {
    DraaiendeSite s;
    // Wrong password, empty password, unknown name, both fields empty, and the display name typed
    // where the login name belongs; all of them must fail alike.
    const std::pair<std::string, std::string> gevallen[] = {
        {"juf", "peer"}, {"juf", ""}, {"onbekend", "appel"}, {"", ""}, {"Juf Anna", "appel"}};
    for (const auto& [naam, wachtwoord] : gevallen) {
        auto res =
            s.client().Post("/leerkracht", httplib::Params{{"naam", naam}, {"wachtwoord", wachtwoord}});
        ASSERT_TRUE(res) << naam;
        EXPECT_EQ(res->status, 401) << naam << "/" << wachtwoord;
        // A failed login sets no cookie, so no session is created or changed by a wrong password.
        EXPECT_FALSE(res->has_header("Set-Cookie")) << naam;
        EXPECT_NE(res->body.find("id=\"fout\""), std::string::npos) << naam;
        EXPECT_NE(res->body.find("id=\"wachtwoord\""), std::string::npos) << naam;
    }
}

TEST(Login, TheFormPageHasTheFieldsAndEscapesVerder) {
    DraaiendeSite s;
    auto res = s.client().Get("/leerkracht?verder=%2Fdigibord");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    for (const char* id : {"id=\"naam\"", "id=\"wachtwoord\"", "id=\"inloggen\"", "value=\"/digibord\""})
        EXPECT_NE(res->body.find(id), std::string::npos) << id;

    // The verder value is a quote, a closing bracket and a script tag; it must come back
    // HTML-escaped inside the attribute, so the raw tag never appears in the page.
    auto boos = s.client().Get("/leerkracht?verder=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    ASSERT_TRUE(boos);
    EXPECT_EQ(boos->body.find("<script>"), std::string::npos);
    EXPECT_NE(boos->body.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
}

TEST(Login, VerderStaysOnThisSite) {
    DraaiendeSite s;
    // Only a path on this site is kept as the redirect target; anything else becomes /digibord.
    // For example "//ergens.example/digibord" starts with a slash but names another host,
    // "/\\ergens.example" is another spelling of the same, and "/a\r\nSet-Cookie: x=1" would add a
    // header line to the reply, so all three fall back.
    const std::pair<std::string, std::string> gevallen[] = {
        {"/digibord", "/digibord"},
        {"/samen/bord?x=1#y", "/samen/bord?x=1#y"},
        {"/", "/"},
        {"", "/digibord"},
        {"//ergens.example/digibord", "/digibord"},
        {"/\\ergens.example", "/digibord"},
        {"https://ergens.example/", "/digibord"},
        {"javascript:alert(1)", "/digibord"},
        {"digibord", "/digibord"},
        {"/a\r\nSet-Cookie: x=1", "/digibord"},
        {"/a b", "/digibord"},
        {"/\tergens", "/digibord"},
    };
    for (const auto& [verder, verwacht] : gevallen) {
        auto res = s.client().Post(
            "/leerkracht", httplib::Params{{"naam", "juf"}, {"wachtwoord", "appel"}, {"verder", verder}});
        ASSERT_TRUE(res) << verder;
        // Every case still logs in with 303; only the Location changes, so a bad target never
        // blocks the login itself.
        EXPECT_EQ(res->status, 303) << verder;
        EXPECT_EQ(res->get_header_value("Location"), verwacht) << verder;
    }
    // Without the field the query string counts, under the same rule.
    auto res = s.client().Post("/leerkracht?verder=%2F%2Fergens.example",
                               httplib::Params{{"naam", "juf"}, {"wachtwoord", "appel"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Location"), "/digibord");
}

TEST(Login, ThePhoneApprovesTheCodeOnce) {
    DraaiendeSite s;
    auto [cookie, code] = tvCode(s);
    // The code is six characters long, and the session is not yet logged in while its code waits.
    ASSERT_EQ(code.size(), 6u);
    EXPECT_FALSE(ingelogd(s, cookie));

    auto pagina = s.client().Get("/tv/telefoon?code=" + code);
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->status, 200);
    // The phone page carries a form that posts the code to the approval route, the same route the
    // requests below call directly.
    EXPECT_NE(pagina->body.find("action=\"/tv/goedkeuren\""), std::string::npos);

    auto res = s.client().Post("/tv/goedkeuren", httplib::Params{{"code", code}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(ingelogd(s, cookie));
    // The TV page itself, with the same cookie, now shows who is logged in.
    auto tv = s.client().Get("/tv", httplib::Headers{{"Cookie", cookie}});
    EXPECT_NE(tv->body.find("Ingelogd als Juf Anna"), std::string::npos);

    // The code is spent by the first approval, so a second one gets 404 rather than logging in
    // again.
    auto nogmaals = s.client().Post("/tv/goedkeuren", httplib::Params{{"code", code}});
    ASSERT_TRUE(nogmaals);
    EXPECT_EQ(nogmaals->status, 404);
}

TEST(Login, ThePhoneWithJsonForAnotherTeacher) {
    DraaiendeSite s;
    auto [cookie, code] = tvCode(s);
    // Lower case is the same code: people type it over.
    const std::string body = R"({"code":")" + QString::fromStdString(code).toLower().toStdString() +
                             R"(","leerkracht":"meester"})";
    auto res = s.client().Post("/tv/goedkeuren", body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(jsonObject(res).value("ok"), true);

    auto api = s.client().Get("/api/leerkracht/extensie", balk(cookie));
    const QJsonObject o = jsonObject(api);
    // The session belongs to the chosen teacher, with that teacher's single class and no open
    // object.
    EXPECT_EQ(o.value("naam"), "Meester Bas");
    EXPECT_EQ(o.value("klassen").toArray().size(), 1);
    EXPECT_FALSE(o.contains("open"));
}

TEST(Login, UnknownOrExpiredCodeOrTeacher) {
    DraaiendeSite s;
    auto [cookie, oud] = tvCode(s);
    // The second call sends the same cookie, so it gets the same session with a new code, and the
    // old one must stop working.
    auto [zelfde, nieuw] = tvCode(s, cookie); // reloading the page replaces the code
    ASSERT_NE(oud, nieuw);

    struct Geval {
        std::string body, type;
        int status;
    };
    // Every rejected body gets 404, whether the code is replaced, unknown, missing, a number or in
    // broken JSON; only a valid code with an unknown teacher gets 400.
    const Geval gevallen[] = {
        {"code=" + oud, "application/x-www-form-urlencoded", 404},
        {"code=ZZZZZZ", "application/x-www-form-urlencoded", 404},
        {"", "application/x-www-form-urlencoded", 404},
        {R"({"code":"ZZZZZZ"})", "application/json", 404},
        {R"({"code":12})", "application/json", 404},
        {"{kapot", "application/json", 404},
        {"code=" + nieuw + "&leerkracht=niemand", "application/x-www-form-urlencoded", 400},
    };
    for (const Geval& g : gevallen) {
        auto res = s.client().Post("/tv/goedkeuren", g.body, g.type.c_str());
        ASSERT_TRUE(res) << g.body;
        EXPECT_EQ(res->status, g.status) << g.body;
        // Each refusal still carries a body, so the phone has something to show.
        EXPECT_FALSE(res->body.empty()) << g.body;
    }
    // The replaced code's phone page is gone too, and none of the refused requests logged the
    // session in.
    EXPECT_EQ(s.client().Get("/tv/telefoon?code=" + oud)->status, 404);
    EXPECT_FALSE(ingelogd(s, cookie));
    // The current code still works after all that.
    EXPECT_EQ(s.client().Post("/tv/goedkeuren", httplib::Params{{"code", nieuw}})->status, 200);
    EXPECT_TRUE(ingelogd(s, cookie));
}

TEST(Login, TheCodesHookListsTheCodesThatWaitForAPhone) {
    DraaiendeSite s;
    // Reads /proef/codes, a JSON array of the codes that still wait, as a string list; a failed
    // request gives an empty list and a test failure.
    auto codes = [&s] {
        auto res = s.client().Get("/proef/codes");
        EXPECT_TRUE(res && res->status == 200);
        QStringList uit;
        for (const QJsonValue& v : QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).array())
            uit << v.toString();
        return uit;
    };
    // A fresh site has no waiting codes; asking for one TV code adds exactly that code.
    EXPECT_TRUE(codes().isEmpty());
    const auto [cookie, code] = tvCode(s);
    EXPECT_EQ(codes(), QStringList{QString::fromStdString(code)});

    auto res = s.client().Post("/tv/goedkeuren", httplib::Params{{"code", code}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(codes().isEmpty()) << "a code works once";
    EXPECT_TRUE(ingelogd(s, cookie));
}
