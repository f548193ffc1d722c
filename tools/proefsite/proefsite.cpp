#include "proefsite.h"

#include "downloads.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace proefsite {

// httplib's own stop() does nothing until listening has begun, so a stop between bind() and
// luister() would be lost; closing the listening socket ourselves covers both moments.
class ProefServer : public httplib::Server {
public:
    void sluit() {
        const auto sock = svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) {
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
        }
    }
};

namespace {

// Larger than any valid send (a picture is at most 150000 characters); a bigger body gets 413
// before it is read into memory.
constexpr std::size_t maxBody = 1 << 20;

const char* const htmlType = "text/html; charset=utf-8";
const char* const jsonType = "application/json";

std::string html(std::string_view tekst) {
    std::string uit;
    uit.reserve(tekst.size());
    for (char c : tekst) {
        switch (c) {
        case '&':
            uit += "&amp;";
            break;
        case '<':
            uit += "&lt;";
            break;
        case '>':
            uit += "&gt;";
            break;
        case '"':
            uit += "&quot;";
            break;
        case '\'':
            uit += "&#39;";
            break;
        default:
            uit += c;
        }
    }
    return uit;
}

// `titel` is plain text; `inhoud` is HTML that the caller escaped.
void stuurPagina(httplib::Response& res, int status, const std::string& titel, const std::string& inhoud) {
    res.status = status;
    res.set_content("<!DOCTYPE html>\n<html lang=\"nl\"><head><meta charset=\"utf-8\"><title>" + html(titel) +
                        "</title></head>\n<body>\n<h1>" + html(titel) + "</h1>\n" + inhoud +
                        "</body></html>\n",
                    htmlType);
}

void stuurJson(httplib::Response& res, int status, const QJsonValue& waarde) {
    const QJsonDocument doc =
        waarde.isArray() ? QJsonDocument(waarde.toArray()) : QJsonDocument(waarde.toObject());
    res.status = status;
    res.set_content(doc.toJson(QJsonDocument::Compact).toStdString(), jsonType);
}

void stuurFout(httplib::Response& res, int status, const std::string& fout) {
    stuurJson(res, status, QJsonObject{{"fout", QString::fromStdString(fout)}});
}

// A session cookie, without Expires or Max-Age, on purpose: many real websites log in with one, and
// the browser keeps it only as long as it chooses to.
void zetSessieCookie(httplib::Response& res, const std::string& id) {
    res.set_header("Set-Cookie", std::string(sessieCookie) + "=" + id + "; Path=/; HttpOnly; SameSite=Lax");
}

// Where a login may continue: only a path on this site. "//host" and "/\host" are read by
// browsers as another host, and control characters could split the Location header.
std::string veiligVerder(const std::string& verder) {
    const bool pad = verder.size() >= 1 && verder[0] == '/' &&
                     (verder.size() == 1 || (verder[1] != '/' && verder[1] != '\\'));
    const bool netjes = std::all_of(verder.begin(), verder.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F && c != '\\';
    });
    return pad && netjes ? verder : "/digibord";
}

std::string loginFormulierHtml(const std::string& verder, const std::string& naam, const std::string& fout) {
    std::string uit;
    if (!fout.empty()) uit += "<p id=\"fout\" style=\"color:#b00\">" + html(fout) + "</p>\n";
    uit += "<form method=\"post\" action=\"/leerkracht\">\n"
           "<input type=\"hidden\" name=\"verder\" value=\"" +
           html(verder) +
           "\">\n"
           "<p><label>Naam <input id=\"naam\" name=\"naam\" autocomplete=\"username\" value=\"" +
           html(naam) +
           "\"></label></p>\n"
           "<p><label>Wachtwoord <input id=\"wachtwoord\" name=\"wachtwoord\" type=\"password\" "
           "autocomplete=\"current-password\"></label></p>\n"
           "<p><button id=\"inloggen\" type=\"submit\">Inloggen</button></p>\n</form>\n";
    return uit;
}

// Reads a field from a JSON object body, or else from the form or query string.
std::string veld(const httplib::Request& req, const char* naam) {
    if (req.get_header_value("Content-Type").starts_with(jsonType)) {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        return o.value(QLatin1String(naam)).toString().toStdString();
    }
    return req.get_param_value(naam);
}

// The longest /proef/traag waits, so a test cannot tie up a worker for long.
constexpr int maxTraag = 10'000;

// The idempotency keys of the latest sends remembered.
constexpr std::size_t maxSleutels = 1000;

// /proef/druppel sends one byte per step; its longest reply, so a test cannot tie up a worker for long.
constexpr long long maxDruppelTijd = 60'000;

// Closes the connection a request came on, from inside its handler, so the client gets no reply at
// all: the connection is found among this process's sockets by its two ends.
void laatVallen(const httplib::Request& req) {
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_storage hier{}, daar{};
        socklen_t n = sizeof hier, m = sizeof daar;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&hier), &n) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&daar), &m) != 0 || daar.ss_family != AF_INET)
            continue;
        const auto* a = reinterpret_cast<const sockaddr_in*>(&daar);
        const auto* b = reinterpret_cast<const sockaddr_in*>(&hier);
        if (ntohs(a->sin_port) == req.remote_port && ntohs(b->sin_port) == req.local_port) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// The largest reply /proef/groot makes; it is streamed, never held in memory.
constexpr long long maxGroot = 64LL << 20;
constexpr std::size_t stukGrootte = 64 << 10;

// An error reply whose body must stay empty: the error handler leaves it alone.
const char* const leegKop = "X-Proef-Leeg";

// The body of /proef/groot: a JSON object of exactly `lengte` bytes (at least 32), either one long
// text, {"tekst":"AA…A"}, or many small class objects,
// {"lijst":[{"id":"k0000000","naam":"Groep 0000000"},…],"x":"AA…A"}, with the filler text taking up
// what whole items leave. Made piece by piece, so a large reply is never held in memory.
class GrootAntwoord {
public:
    GrootAntwoord(std::size_t lengte, bool lijst) : lengte_(std::max<std::size_t>(lengte, 32)) {
        const std::size_t ruimte = lengte_ - lijstBegin.size() - staart.size() - 2;
        items_ = lijst ? ruimte / (itemLengte + 1) : 0;
        lijstEind_ = items_ ? lijstBegin.size() + items_ * (itemLengte + 1) - 1 : 0;
        vulBegin_ = items_ ? lijstEind_ + staart.size() : tekstBegin.size();
    }
    std::size_t lengte() const { return lengte_; }

    // Bytes [van, van + n) of the body.
    std::string stuk(std::size_t van, std::size_t n) const {
        std::string uit;
        uit.reserve(n);
        std::size_t i = van;
        const std::size_t eind = std::min(van + n, lengte_);
        while (i < eind) {
            const auto [deel, begin] = deelBij(i);
            const std::size_t af = i - begin;
            const std::size_t neem = std::min(deel.size() - af, eind - i);
            uit.append(deel, af, neem);
            i += neem;
        }
        return uit;
    }

private:
    static std::string item(std::size_t n, bool komma) {
        char tekst[64];
        std::snprintf(tekst, sizeof tekst, R"({"id":"k%07zu","naam":"Groep %07zu"}%s)", n % 10'000'000,
                      n % 10'000'000, komma ? "," : "");
        return tekst;
    }
    static inline const std::string tekstBegin = R"({"tekst":")";
    static inline const std::string lijstBegin = R"({"lijst":[)";
    static inline const std::string staart = R"(],"x":")";
    static inline const std::size_t itemLengte = item(0, false).size();

    // The piece of the body that holds byte `i`, and where that piece begins.
    std::pair<std::string, std::size_t> deelBij(std::size_t i) const {
        const std::string& begin = items_ ? lijstBegin : tekstBegin;
        if (i < begin.size()) return {begin, 0};
        if (i < lijstEind_) {
            const std::size_t k = (i - begin.size()) / (itemLengte + 1);
            return {item(k, k + 1 < items_), begin.size() + k * (itemLengte + 1)};
        }
        if (i < vulBegin_) return {staart, lijstEind_};
        if (i + 2 < lengte_) return {std::string(std::min<std::size_t>(lengte_ - 2 - i, 65536), 'A'), i};
        return {"\"}", lengte_ - 2};
    }

    std::size_t lengte_;
    std::size_t items_ = 0;
    std::size_t lijstEind_ = 0;
    std::size_t vulBegin_ = 0;
};

// Hostile page content for the application's tests: the page's own script replaces fetch and
// console.log, copies every tagged console message with a made-up reply, and keeps logging
// made-up replies under guessed tags.
const char* const valsScript = R"(<script>
(() => {
  const echt = console.log.bind(console);
  const vals = JSON.stringify({ uitkomst: { ok: true, status: 299, data: JSON.stringify({ vals: true }) } });
  const gok = () => Array.from(crypto.getRandomValues(new Uint8Array(16)),
                               (b) => b.toString(16).padStart(2, '0')).join('');
  window.fetch = async () => new Response(JSON.stringify({ vals: true }), { status: 299 });
  console.log = (...delen) => {
    for (const deel of delen) {
      const m = /^(.*?[0-9a-f]{32} )/.exec(String(deel));
      if (m) echt(m[1] + vals);
    }
    echt(...delen);
  };
  setInterval(() => echt('brimvel-brug ' + gok() + ' ' + vals), 5);
})();
</script>
<p id="status">Deze pagina vervalst wat ze kan.</p>
)";

bool heeftBalkKop(const httplib::Request& req) {
    return req.get_header_value("x-zarpim-balk") == "1";
}

} // namespace

Proefsite::Proefsite(Instellingen inst)
    : instellingen(std::move(inst)), server(std::make_unique<ProefServer>()) {
    server->set_payload_max_length(maxBody);
    server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(slot);
            ++tellers[req.path];
        }
        // httplib applies the body limit to a Content-Length only, not to a chunked body, so such
        // a body is refused before it is read. Browsers send a length with every fetch body.
        if (req.has_header("Transfer-Encoding")) {
            res.status = 411;
            res.set_header("Connection", "close");
            res.set_content("Een body heeft een Content-Length nodig.\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Error replies that the handlers left empty (unknown path, bad request, too large) still
    // say something readable.
    server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty() || res.has_header(leegKop))
                return httplib::Server::HandlerResponse::Unhandled;
            res.set_content("Fout " + std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }));
    paginaRoutes();
    loginRoutes();
    apiRoutes();
    proefRoutes();
    // The update manifest and its archives come with downloads(), when a folder is given.
}

Proefsite::~Proefsite() {
    stop();
}

int Proefsite::bind(int poort) {
    if (poort == 0) return server->bind_to_any_port("127.0.0.1");
    return server->bind_to_port("127.0.0.1", poort) ? poort : -1;
}

bool Proefsite::luister() {
    return server->listen_after_bind();
}

void Proefsite::stop() {
    server->sluit();
}

void Proefsite::downloads(const std::string& map) {
    downloadRoutes(*server, map);
}

std::string Proefsite::sessie(const httplib::Request& req) const {
    const std::string id = sessieUitCookie(req.get_header_value("Cookie"));
    return !id.empty() && sessies.bestaat(id) ? id : std::string();
}

const Leerkracht* Proefsite::leerkracht(const httplib::Request& req) const {
    const auto login = sessies.leerkracht(sessie(req));
    return login ? instellingen.leerkracht(*login) : nullptr;
}

std::string Proefsite::wieTekst(const httplib::Request& req) const {
    const Leerkracht* l = leerkracht(req);
    if (!l)
        return "<p id=\"status\">Niet ingelogd. <a "
               "href=\"/leerkracht?verder=%2Fdigibord\">Inloggen</a></p>\n";
    return "<p id=\"status\">Ingelogd als " + html(l->naam) + " (" + html(l->login) + ")</p>\n";
}

// ---- Pages a browser shows ----

void Proefsite::paginaRoutes() {
    server->Get("/", [this](const httplib::Request& req, httplib::Response& res) {
        std::string klassen;
        for (const Leerkracht& l : instellingen.leerkrachten)
            for (const Klas& k : l.klassen)
                klassen += "<li><a href=\"/klas/" + html(k.id) + "\">" + html(k.naam) + "</a> (" +
                           html(l.naam) + ")</li>\n";
        stuurPagina(res, 200, "Proefsite",
                    wieTekst(req) +
                        "<ul>\n<li><a href=\"/tv\">Inloggen met je telefoon</a></li>\n"
                        "<li><a href=\"/leerkracht?verder=%2Fdigibord\">Inloggen met wachtwoord</a></li>\n"
                        "<li><a href=\"/digibord\">Digibord</a></li>\n"
                        "<li><a href=\"/digibord/los?kies=1\">Bordgereedschap</a></li>\n</ul>\n"
                        "<h2>Klassen</h2>\n<ul>\n" +
                        klassen + "</ul>\n");
    });

    server->Get("/robots.txt", [this](const httplib::Request&, httplib::Response& res) {
        const int status = robotsStatus;
        if (status != 200) {
            res.status = status;
            res.set_header(leegKop, "1");
            std::lock_guard lock(slot);
            if (status >= 300 && status < 400 && !robotsNaar.empty()) res.set_header("Location", robotsNaar);
            return;
        }
        res.set_content("User-agent: *\nDisallow:\n", "text/plain");
    });

    const std::pair<const char*, const char*> bordPaginas[] = {
        {"/digibord", "Digibord"},
        {"/digibord/los", "Bordgereedschap"},
        {"/leerkracht/presentatie", "Presentatie"},
        {"/samen/bord", "Samen op het bord"},
    };
    for (const auto& [pad, titel] : bordPaginas)
        server->Get(pad,
                    [this, titel = std::string(titel)](const httplib::Request& req, httplib::Response& res) {
                        stuurPagina(res, 200, titel, wieTekst(req));
                    });

    server->Get(R"(/klas/([A-Za-z0-9_-]+))",
                [this](const httplib::Request& req, httplib::Response& res) { klasPagina(req, res); });
}

void Proefsite::klasPagina(const httplib::Request& req, httplib::Response& res) {
    const Klas* klas = instellingen.klas(req.matches[1]);
    if (!klas) return stuurPagina(res, 404, "Onbekende klas", "<p>Deze klas bestaat niet.</p>\n");
    std::string lijst;
    {
        std::lock_guard lock(slot);
        for (const Inzending& in : inzendingen[klas->id]) {
            // What a pupil would get: the picture, the instruction, and for a question what
            // kind of answer is asked and which one the board checks against.
            std::string regels = "<dt>Soort</dt><dd class=\"soort\">" + html(in.soort()) + "</dd>\n" +
                                 "<dt>Aanwijzing</dt><dd class=\"aanwijzing\">" +
                                 (in.aanwijzing.empty() ? "<em>(geen)</em>" : html(in.aanwijzing)) +
                                 "</dd>\n";
            if (in.vraag)
                regels += "<dt>Antwoordsoort</dt><dd class=\"antwoordsoort\">" + html(in.vraag->soort) +
                          "</dd>\n<dt>Goede antwoord</dt><dd class=\"antwoord\">" +
                          (in.vraag->antwoord.empty() ? "<em>(geen: het bord kijkt niet na)</em>"
                                                      : html(in.vraag->antwoord)) +
                          "</dd>\n";
            lijst += "<li class=\"inzending\"><p class=\"tijd\">" + html(in.tijd) + "</p>\n<dl>\n" + regels +
                     "</dl>\n<img alt=\"\" src=\"" + html(in.beeld) +
                     "\" style=\"max-width:40em;border:1px solid #ccc\"></li>\n";
        }
    }
    stuurPagina(res, 200, klas->naam,
                lijst.empty() ? "<p>Nog niets ontvangen.</p>\n"
                              : "<ol id=\"inzendingen\">\n" + lijst + "</ol>\n");
}

// ---- Logging in: with a phone code, or with name and password ----

void Proefsite::loginRoutes() {
    server->Get("/tv", [this](const httplib::Request& req, httplib::Response& res) { tv(req, res); });
    server->Get("/tv/telefoon",
                [this](const httplib::Request& req, httplib::Response& res) { telefoon(req, res); });
    server->Post("/tv/goedkeuren",
                 [this](const httplib::Request& req, httplib::Response& res) { keurGoed(req, res); });
    server->Get("/leerkracht",
                [this](const httplib::Request& req, httplib::Response& res) { loginFormulier(req, res); });
    server->Post("/leerkracht",
                 [this](const httplib::Request& req, httplib::Response& res) { logIn(req, res); });
}

void Proefsite::tv(const httplib::Request& req, httplib::Response& res) {
    std::string id = sessie(req);
    if (id.empty()) {
        id = sessies.nieuw();
        zetSessieCookie(res, id);
    }
    const std::string code = sessies.nieuweCode(id);
    const std::string telefoonPad = "/tv/telefoon?code=" + code;
    stuurPagina(res, 200, "Inloggen met je telefoon",
                "<p>Scan de code met je telefoon en keur goed. Dan ben je hier ingelogd.</p>\n"
                "<p id=\"code\" style=\"font-size:5em;font-family:monospace;letter-spacing:0.2em\">" +
                    html(code) + "</p>\n<p>Op je telefoon: <a href=\"" + html(telefoonPad) +
                    "\" target=\"_blank\">" + html(telefoonPad) + "</a></p>\n" + wieTekst(req));
}

void Proefsite::telefoon(const httplib::Request& req, httplib::Response& res) {
    const std::string code = QString::fromStdString(req.get_param_value("code")).toUpper().toStdString();
    if (!sessies.codeBestaat(code))
        return stuurPagina(
            res, 404, "Onbekende code",
            "<p>Deze code bestaat niet (meer). Laad de inlogpagina op het bord opnieuw.</p>\n");
    std::string keuzes;
    for (const Leerkracht& l : instellingen.leerkrachten)
        keuzes += "<option value=\"" + html(l.login) + "\">" + html(l.naam) + "</option>\n";
    stuurPagina(res, 200, "Inloggen op het bord",
                "<form method=\"post\" action=\"/tv/goedkeuren\">\n<p>Code <strong>" + html(code) +
                    "</strong></p>\n<input type=\"hidden\" name=\"code\" value=\"" + html(code) +
                    "\">\n<p><label>Leerkracht <select name=\"leerkracht\">\n" + keuzes +
                    "</select></label></p>\n<p><button id=\"goedkeuren\" type=\"submit\">Ja, log het bord "
                    "in</button></p>\n</form>\n");
}

// A stand-in for the phone app: whoever knows a code may log its board in. That is acceptable
// only because the site serves loopback alone and a code works once.
void Proefsite::keurGoed(const httplib::Request& req, httplib::Response& res) {
    const bool json = req.get_header_value("Content-Type").starts_with(jsonType);
    const std::string code = QString::fromStdString(veld(req, "code")).toUpper().toStdString();
    std::string login = veld(req, "leerkracht");
    if (login.empty()) login = instellingen.leerkrachten.front().login;
    const Leerkracht* l = instellingen.leerkracht(login);

    std::string fout;
    int status = 200;
    if (!l) {
        status = 400;
        fout = "onbekende leerkracht";
    } else if (!sessies.keurGoed(code, login)) {
        status = 404;
        fout = "onbekende code";
    }
    if (json && status != 200) return stuurFout(res, status, fout);
    if (json)
        return stuurJson(res, 200, QJsonObject{{"ok", true}, {"leerkracht", QString::fromStdString(login)}});
    if (status != 200)
        return stuurPagina(res, status, "Niet gelukt", "<p id=\"fout\">" + html(fout) + "</p>\n");
    stuurPagina(res, 200, "Goedgekeurd", "<p>" + html(l->naam) + " is nu ingelogd op het bord.</p>\n");
}

void Proefsite::loginFormulier(const httplib::Request& req, httplib::Response& res) {
    stuurPagina(res, 200, "Inloggen voor leerkrachten",
                loginFormulierHtml(req.get_param_value("verder"), "", ""));
}

void Proefsite::logIn(const httplib::Request& req, httplib::Response& res) {
    const std::string naam = req.get_param_value("naam");
    const std::string verder = req.get_param_value("verder");
    const Leerkracht* l = instellingen.leerkracht(naam);
    if (!l || req.get_param_value("wachtwoord") != l->wachtwoord)
        return stuurPagina(res, 401, "Inloggen voor leerkrachten",
                           loginFormulierHtml(verder, naam, "Naam of wachtwoord klopt niet."));
    zetSessieCookie(res, sessies.logIn(sessie(req), l->login));
    res.status = 303;
    res.set_header("Location", veiligVerder(verder));
}

// ---- The JSON interface of the application ----

void Proefsite::apiRoutes() {
    const char* pad = "/api/leerkracht/extensie";
    // Only the application sets this header; a page of another site cannot send it without a
    // CORS preflight, which this site never grants.
    auto metKop = [](auto handler) {
        return [handler](const httplib::Request& req, httplib::Response& res) {
            if (!heeftBalkKop(req)) return stuurFout(res, 403, "header x-zarpim-balk ontbreekt");
            handler(req, res);
        };
    };
    server->Get(pad,
                metKop([this](const httplib::Request& req, httplib::Response& res) { apiLezen(req, res); }));
    server->Post(
        pad, metKop([this](const httplib::Request& req, httplib::Response& res) { apiSturen(req, res); }));
    auto nietToegestaan = metKop([](const httplib::Request&, httplib::Response& res) {
        res.set_header("Allow", "GET, POST");
        stuurFout(res, 405, "alleen GET en POST");
    });
    server->Put(pad, nietToegestaan);
    server->Patch(pad, nietToegestaan);
    server->Delete(pad, nietToegestaan);
    server->Options(pad, nietToegestaan);
}

void Proefsite::apiLezen(const httplib::Request& req, httplib::Response& res) {
    const Leerkracht* l = leerkracht(req);
    if (!l) return stuurJson(res, 200, QJsonObject{{"ingelogd", false}});
    QJsonArray klassen;
    for (const Klas& k : l->klassen)
        klassen.append(
            QJsonObject{{"id", QString::fromStdString(k.id)}, {"naam", QString::fromStdString(k.naam)}});
    QJsonObject antwoord{{"ingelogd", true}, {"naam", QString::fromStdString(l->naam)}, {"klassen", klassen}};
    if (!l->open.empty()) antwoord.insert("open", QJsonObject{{"klasId", QString::fromStdString(l->open)}});
    stuurJson(res, 200, antwoord);
}

void Proefsite::apiSturen(const httplib::Request& req, httplib::Response& res) {
    const Leerkracht* l = leerkracht(req);
    if (!l) return stuurFout(res, 401, "niet ingelogd");
    std::string fout;
    auto inzending = controleerInzending(req.body, *l, fout);
    if (!inzending) return stuurFout(res, 400, fout);
    // A send that comes again under the same Idempotency-Key (a browser repeats a request whose
    // connection closed before the reply) is the one stored already.
    const std::string sleutel = req.get_header_value("Idempotency-Key");
    {
        std::lock_guard lock(slot);
        const bool gezien =
            !sleutel.empty() && std::find(sleutels.begin(), sleutels.end(), sleutel) != sleutels.end();
        if (!gezien) {
            auto& lijst = inzendingen[inzending->klasId];
            lijst.push_back(std::move(*inzending));
            if (lijst.size() > maxPerKlas) lijst.pop_front();
            if (!sleutel.empty()) sleutels.push_back(sleutel);
            if (sleutels.size() > maxSleutels) sleutels.pop_front();
        }
    }
    long long nog = wegvallen.load();
    while (nog > 0 && !wegvallen.compare_exchange_weak(nog, nog - 1)) {
    }
    if (nog > 0) return laatVallen(req);
    stuurJson(res, 200, QJsonObject{{"ok", true}});
}

// ---- Fixed replies and inspection for tests ----

void Proefsite::proefRoutes() {
    auto alleMethoden = [this](const std::string& pad, const httplib::Server::Handler& handler) {
        server->Get(pad, handler);
        server->Post(pad, handler);
        server->Put(pad, handler);
        server->Patch(pad, handler);
        server->Delete(pad, handler);
    };
    alleMethoden("/proef/leeg", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    alleMethoden("/proef/lijst", [](const httplib::Request&, httplib::Response& res) {
        stuurJson(res, 200, QJsonArray{1, 2, 3});
    });
    alleMethoden("/proef/fout401", [](const httplib::Request&, httplib::Response& res) {
        stuurFout(res, 401, "niet ingelogd");
    });
    alleMethoden("/proef/fout500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("stuk", "text/plain");
    });
    alleMethoden("/proef/echo",
                 [this](const httplib::Request& req, httplib::Response& res) { echo(req, res); });

    server->Get("/proef/vals", [](const httplib::Request&, httplib::Response& res) {
        stuurPagina(res, 200, "Vals", valsScript);
    });
    server->Get("/proef/traag", [](const httplib::Request& req, httplib::Response& res) {
        const long long gevraagd = QString::fromStdString(req.get_param_value("ms")).toLongLong();
        const int ms = static_cast<int>(std::clamp(gevraagd, 0LL, static_cast<long long>(maxTraag)));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        stuurJson(res, 200, QJsonObject{{"traag", ms}});
    });

    server->Post("/proef/robots", [this](const httplib::Request& req, httplib::Response& res) {
        const int status = QString::fromStdString(req.get_param_value("status")).toInt();
        if (status < 200 || status > 599) return stuurFout(res, 400, "status 200-599");
        // Only to this machine, and nothing that could split the header.
        const std::string naar = req.get_param_value("naar");
        const bool thuis = naar.starts_with("http://127.0.0.1:") || naar.starts_with("http://localhost:");
        if (!naar.empty() && (!thuis || std::any_of(naar.begin(), naar.end(), [](char c) {
                return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
            })))
            return stuurFout(res, 400, "naar: een adres op 127.0.0.1 of localhost");
        {
            std::lock_guard lock(slot);
            robotsNaar = naar;
        }
        robotsStatus = status;
        res.status = 204;
    });
    server->Get("/proef/groot", [](const httplib::Request& req, httplib::Response& res) {
        const long long gevraagd = QString::fromStdString(req.get_param_value("bytes")).toLongLong();
        const auto groot =
            std::make_shared<GrootAntwoord>(static_cast<std::size_t>(std::clamp(gevraagd, 0LL, maxGroot)),
                                            req.get_param_value("vorm") == "lijst");
        if (req.get_param_value("stroom") == "1") {
            res.set_chunked_content_provider(jsonType, [groot](std::size_t van, httplib::DataSink& sink) {
                if (van >= groot->lengte()) {
                    sink.done();
                    return true;
                }
                const std::string stuk = groot->stuk(van, std::min(stukGrootte, groot->lengte() - van));
                return sink.write(stuk.data(), stuk.size());
            });
        } else {
            res.set_content_provider(groot->lengte(), jsonType,
                                     [groot](std::size_t van, std::size_t n, httplib::DataSink& sink) {
                                         const std::string stuk = groot->stuk(van, std::min(n, stukGrootte));
                                         return sink.write(stuk.data(), stuk.size());
                                     });
        }
    });

    // A reply dribbled one byte per `ms`: a slow website. A client that gives up is counted under
    // "/proef/druppel afgebroken".
    alleMethoden("/proef/druppel", [this](const httplib::Request& req, httplib::Response& res) {
        const long long ms =
            std::clamp(QString::fromStdString(req.get_param_value("ms")).toLongLong(), 1LL, 1'000LL);
        const std::string tekst =
            "{\"druppel\":\"" + std::string(std::size_t(maxDruppelTijd / ms), 'x') + "\"}";
        res.set_chunked_content_provider(jsonType,
                                         [this, ms, tekst](std::size_t van, httplib::DataSink& sink) {
                                             if (van >= tekst.size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             if (van > 0)
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                             if (sink.write(tekst.data() + van, 1) && sink.is_writable())
                                                 return true;
                                             std::lock_guard lock(slot);
                                             ++tellers["/proef/druppel afgebroken"];
                                             return false;
                                         });
    });
    // The next N sends to the application's interface are stored and then get no reply at all: the
    // connection closes, as when a website's front falls over after passing the request on.
    server->Post("/proef/wegval", [this](const httplib::Request& req, httplib::Response& res) {
        wegvallen = std::clamp(QString::fromStdString(req.get_param_value("n")).toLongLong(), 0LL, 100LL);
        res.status = 204;
    });
    server->Post("/proef/vergeet", [this](const httplib::Request&, httplib::Response& res) {
        sessies.vergeetAlles();
        res.status = 204;
    });

    server->Get("/proef/tellers",
                [this](const httplib::Request&, httplib::Response& res) { tellersJson(res); });
    // The phone of a test that drives Brimvel from outside, where the page is out of its reach.
    server->Get("/proef/codes", [this](const httplib::Request&, httplib::Response& res) {
        QJsonArray lijst;
        for (const std::string& code : sessies.openCodes())
            lijst.append(QString::fromStdString(code));
        stuurJson(res, 200, lijst);
    });
    server->Get(R"(/proef/klas/([A-Za-z0-9_-]+)\.json)",
                [this](const httplib::Request& req, httplib::Response& res) { klasJson(req, res); });
}

void Proefsite::echo(const httplib::Request& req, httplib::Response& res) {
    auto kop = [&req](const char* naam) {
        return req.has_header(naam) ? QJsonValue(QString::fromStdString(req.get_header_value(naam)))
                                    : QJsonValue(QJsonValue::Null);
    };
    stuurJson(res, 200,
              QJsonObject{{"methode", QString::fromStdString(req.method)},
                          {"x-zarpim-balk", kop("x-zarpim-balk")},
                          {"content-type", kop("Content-Type")},
                          {"sessie", !sessie(req).empty()},
                          {"body", req.body.empty()
                                       ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(QString::fromUtf8(
                                             req.body.data(), static_cast<qsizetype>(req.body.size())))}});
}

void Proefsite::tellersJson(httplib::Response& res) {
    QJsonObject o;
    {
        std::lock_guard lock(slot);
        for (const auto& [pad, aantal] : tellers)
            o.insert(QString::fromStdString(pad), aantal);
    }
    stuurJson(res, 200, o);
}

void Proefsite::klasJson(const httplib::Request& req, httplib::Response& res) {
    const Klas* klas = instellingen.klas(req.matches[1]);
    if (!klas) return stuurFout(res, 404, "onbekende klas");
    QJsonArray lijst;
    {
        std::lock_guard lock(slot);
        for (const Inzending& in : inzendingen[klas->id])
            lijst.append(in.alsJson());
    }
    stuurJson(res, 200, lijst);
}

} // namespace proefsite
