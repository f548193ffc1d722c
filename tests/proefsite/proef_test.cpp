/*
 * Checks the test routes of the site: fixed replies under /proef and /robots.txt, an echo of the
 * request, per-path request counters, a page with an inline script, a delayed reply, a switchable
 * robots.txt and large JSON bodies. Each test starts its own DraaiendeSite; inside a test the
 * counters and the robots setting persist between requests, so the order of calls in a test
 * matters. The echo route shows what the site sees of a request, including whether its cookie
 * names a known session.
 */
#include "hulp.h"

#include <gtest/gtest.h>

using namespace proefsite::test;

TEST(StandInRoutes, FixedReplies) {
    DraaiendeSite s;
    struct Geval {
        const char *methode, *pad;
        int status;
        std::string body, type;
    };
    // Each route answers GET and POST with the same status, body and Content-Type; the 204 rows
    // expect no body and no Content-Type at all.
    const Geval gevallen[] = {
        {"GET", "/robots.txt", 200, "User-agent: *\nDisallow:\n", "text/plain"},
        {"GET", "/proef/leeg", 204, "", ""},
        {"POST", "/proef/leeg", 204, "", ""},
        {"GET", "/proef/lijst", 200, "[1,2,3]", "application/json"},
        {"POST", "/proef/lijst", 200, "[1,2,3]", "application/json"},
        {"GET", "/proef/fout401", 401, R"({"fout":"niet ingelogd"})", "application/json"},
        {"POST", "/proef/fout401", 401, R"({"fout":"niet ingelogd"})", "application/json"},
        {"GET", "/proef/fout500", 500, "stuk", "text/plain"},
        {"POST", "/proef/fout500", 500, "stuk", "text/plain"},
    };
    for (const Geval& g : gevallen) {
        // Building the request by hand lets one loop send any method named in the table, with the
        // balk headers and no cookie.
        httplib::Request req;
        req.method = g.methode;
        req.path = g.pad;
        req.headers = balk();
        auto res = s.client().send(req);
        ASSERT_TRUE(res) << g.methode << " " << g.pad;
        EXPECT_EQ(res->status, g.status) << g.methode << " " << g.pad;
        EXPECT_EQ(res->body, g.body) << g.methode << " " << g.pad;
        EXPECT_EQ(res->get_header_value("Content-Type"), g.type) << g.methode << " " << g.pad;
    }
}

TEST(StandInRoutes, EchoGivesMethodHeadersSessionAndBody) {
    DraaiendeSite s;
    auto zonder = s.client().Get("/proef/echo");
    ASSERT_TRUE(zonder);
    // With nothing sent, every optional field is null and sessie is false; the expected text has
    // its keys in alphabetical order.
    EXPECT_EQ(zonder->body,
              R"({"body":null,"content-type":null,"methode":"GET","sessie":false,"x-zarpim-balk":null})");

    // A cookie from a TV page is not logged in, yet it is enough for sessie to be true, so sessie
    // reports a known session and not a login.
    const std::string cookie = tvCode(s).first;
    auto met = s.client().Post("/proef/echo", balk(cookie), R"({"a":"é"})", "application/json");
    ASSERT_TRUE(met);
    const QJsonObject o = jsonObject(met);
    EXPECT_EQ(o.value("methode"), "POST");
    EXPECT_EQ(o.value("x-zarpim-balk"), "1");
    EXPECT_EQ(o.value("content-type"), "application/json");
    EXPECT_EQ(o.value("sessie"), true);
    // The body comes back as the exact text sent, so the non-ASCII character must survive the
    // round trip unchanged.
    EXPECT_EQ(o.value("body"), R"({"a":"é"})");

    // Any method reaches the echo route, and a cookie with an id the site never issued counts as
    // no session.
    auto onbekend = s.client().Delete("/proef/echo", httplib::Headers{{"Cookie", "proefsessie=verzonnen"}});
    ASSERT_TRUE(onbekend);
    EXPECT_EQ(jsonObject(onbekend).value("methode"), "DELETE");
    EXPECT_EQ(jsonObject(onbekend).value("sessie"), false);
}

TEST(StandInRoutes, CountersPerPath) {
    DraaiendeSite s;
    // One client for all requests; every path is counted without its query string, whether it
    // exists or not.
    auto client = s.client();
    client.Get("/robots.txt");
    client.Get("/robots.txt");
    client.Get("/digibord/los?kies=1");
    client.Get("/bestaat/niet");
    client.Post("/api/leerkracht/extensie", "{}", "application/json");

    auto res = client.Get("/proef/tellers");
    ASSERT_TRUE(res);
    // Worked count: robots.txt twice gives 2, the query of /digibord/los is dropped, the unknown
    // path and the POST count once each, and the request that reads the counters is already
    // counted as 1.
    EXPECT_EQ(res->body, R"({"/api/leerkracht/extensie":1,"/bestaat/niet":1,"/digibord/los":1,)"
                         R"("/proef/tellers":1,"/robots.txt":2})");
}

TEST(StandInRoutes, TheFakePageCarriesItsScript) {
    DraaiendeSite s;
    auto res = s.client().Get("/proef/vals");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The script must reach the browser unescaped, or the page forges nothing.
    EXPECT_NE(res->body.find("<script>"), std::string::npos);
    EXPECT_NE(res->body.find("window.fetch = async"), std::string::npos);
    EXPECT_NE(res->body.find("console.log = (...delen) =>"), std::string::npos);
}

TEST(StandInRoutes, SlowWaitsAsLongAsAsked) {
    DraaiendeSite s;
    struct Geval {
        std::string query;
        int ms;
    };
    // 300 waits 300 ms; a negative number, a non-number and a missing parameter all count as 0 and
    // answer at once.
    for (const Geval& g : {Geval{"ms=300", 300}, Geval{"ms=-5", 0}, Geval{"ms=abc", 0}, Geval{"", 0}}) {
        const auto begin = std::chrono::steady_clock::now();
        auto res = s.client().Get("/proef/traag?" + g.query);
        const auto duur = std::chrono::steady_clock::now() - begin;
        ASSERT_TRUE(res) << g.query;
        EXPECT_EQ(res->status, 200) << g.query;
        EXPECT_EQ(jsonObject(res).value("traag").toInt(), g.ms) << g.query;
        // The elapsed time must be at least the delay that the reply reports.
        EXPECT_GE(duur, std::chrono::milliseconds(g.ms)) << g.query;
    }
}

// The first page of the application's hidden page can be made to fail with an empty body.
TEST(StandInRoutes, RobotsCanGiveAnEmptyError) {
    DraaiendeSite s;
    // Each status set through the hook returns 204 and applies to the next robots.txt request;
    // anything but 200 comes with an empty body, and the last round sets 200 again.
    for (int status : {404, 500, 200}) {
        auto zet = s.client().Post("/proef/robots?status=" + std::to_string(status), "", "text/plain");
        ASSERT_TRUE(zet);
        EXPECT_EQ(zet->status, 204);
        auto res = s.client().Get("/robots.txt");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status);
        EXPECT_EQ(res->body, status == 200 ? "User-agent: *\nDisallow:\n" : "") << status;
    }
    // A status outside the HTTP range is refused with 400.
    auto fout = s.client().Post("/proef/robots?status=99", "", "text/plain");
    ASSERT_TRUE(fout);
    EXPECT_EQ(fout->status, 400);

    auto om =
        s.client().Post("/proef/robots?status=302&naar=http%3A%2F%2F127.0.0.1%3A9%2Fx", "", "text/plain");
    ASSERT_TRUE(om);
    EXPECT_EQ(om->status, 204);
    auto res = s.client().Get("/robots.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 302);
    EXPECT_EQ(res->get_header_value("Location"), "http://127.0.0.1:9/x");
    // An https target on another host and a target with an encoded line break are both refused
    // with 400.
    for (const char* naar : {"https%3A%2F%2Felders.nl%2F", "http%3A%2F%2F127.0.0.1%3A9%2F%0D%0AX%3A%201"}) {
        auto weg = s.client().Post(std::string("/proef/robots?status=302&naar=") + naar, "", "text/plain");
        ASSERT_TRUE(weg);
        EXPECT_EQ(weg->status, 400) << naar;
    }
}

TEST(StandInRoutes, LargeGivesJsonOfExactlyTheLengthAsked) {
    DraaiendeSite s;
    // Every combination of the two body shapes, with and without streaming, and three sizes, the
    // last 5 MiB (5 << 20 = 5242880 bytes).
    for (const std::string vorm : {"tekst", "lijst"})
        for (const std::string stroom : {"0", "1"})
            for (const long long bytes : {1000LL, 300'001LL, 5LL << 20}) {
                const std::string pad =
                    "/proef/groot?bytes=" + std::to_string(bytes) + "&vorm=" + vorm + "&stroom=" + stroom;
                // A fresh client per request, so a large streamed reply cannot leave the
                // connection in a state that affects the next case.
                httplib::Client c = s.client();
                auto res = c.Get(pad);
                ASSERT_TRUE(res) << pad;
                EXPECT_EQ(res->status, 200) << pad;
                EXPECT_EQ(static_cast<long long>(res->body.size()), bytes) << pad;
                // Only the non-streamed reply announces its length in advance; the streamed one
                // has no Content-Length header.
                EXPECT_EQ(res->has_header("Content-Length"), stroom == "0") << pad;
                QJsonParseError fout;
                const QJsonDocument doc =
                    QJsonDocument::fromJson(QByteArray::fromStdString(res->body), &fout);
                ASSERT_TRUE(doc.isObject()) << pad << " " << fout.errorString().toStdString();
                if (vorm == "lijst") {
                    const QJsonArray lijst = doc.object().value("lijst").toArray();
                    // Entries are numbered from 0 with ids padded to seven digits, so index 3 is
                    // k0000003.
                    ASSERT_GT(lijst.size(), 10) << pad;
                    EXPECT_EQ(lijst.at(3).toObject(),
                              (QJsonObject{{"id", "k0000003"}, {"naam", "Groep 0000003"}}));
                } else {
                    // The object {"tekst":"…"} spends 12 bytes on everything but the text, so a
                    // 1000-byte reply carries 988 characters of text.
                    EXPECT_EQ(doc.object().value("tekst").toString().size(), bytes - 12) << pad;
                }
            }
}
