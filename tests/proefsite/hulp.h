#pragma once

#include "proefsite.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <regex>
#include <thread>

namespace proefsite::test {

// Juf Anna teaches k1 and k2 (k2 open); Meester Bas teaches k3 and has no open class.
inline Instellingen proefInstellingen() {
    return Instellingen{{
        Leerkracht{"Juf Anna", "juf", "appel", {{"k1", "Groep 7"}, {"k2", "Groep 8"}}, "k2"},
        Leerkracht{"Meester Bas", "meester", "peer", {{"k3", "Groep 5"}}, ""},
    }};
}

// The site on a free loopback port, serving on its own thread for the life of the object.
struct DraaiendeSite {
    Proefsite site{proefInstellingen()};
    int poort = site.bind(0);
    std::thread draad{[this] { site.luister(); }};

    ~DraaiendeSite() {
        site.stop();
        draad.join();
    }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", poort);
        c.set_read_timeout(10, 0);
        return c;
    }
};

// "proefsessie=<id>" from a reply's Set-Cookie, ready for a Cookie header; empty when none.
inline std::string cookieUit(const httplib::Result& res) {
    const std::string kop = res->get_header_value("Set-Cookie");
    return kop.substr(0, kop.find(';'));
}

inline QJsonObject jsonObject(const httplib::Result& res) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
}

// A data URL whose bytes start like a JPEG; `extra` bytes of filler follow the markers.
inline std::string jpegUrl(std::size_t extra = 16) {
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    bytes.append(QByteArray(static_cast<qsizetype>(extra), 'x'));
    return "data:image/jpeg;base64," + bytes.toBase64().toStdString();
}

inline httplib::Headers balk(const std::string& cookie = {}) {
    httplib::Headers h{{"x-zarpim-balk", "1"}};
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return h;
}

// Logs in with the form and returns the session cookie.
inline std::string inloggenMetFormulier(const DraaiendeSite& s, const std::string& naam = "juf",
                                        const std::string& wachtwoord = "appel") {
    auto res = s.client().Post("/leerkracht", httplib::Params{{"naam", naam}, {"wachtwoord", wachtwoord}});
    return res && res->status == 303 ? cookieUit(res) : std::string();
}

// Opens the phone-login page; returns its session cookie and the code it shows.
inline std::pair<std::string, std::string> tvCode(const DraaiendeSite& s, const std::string& cookie = {}) {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    auto res = s.client().Get("/tv", h);
    std::smatch m;
    const std::string body = res ? res->body : std::string();
    std::regex_search(body, m, std::regex(R"(id="code"[^>]*>([A-Z0-9]+)<)"));
    return {cookie.empty() && res ? cookieUit(res) : cookie, m.size() > 1 ? m[1].str() : std::string()};
}

} // namespace proefsite::test
