/*
 * Brings the teacher to a board page of the website. Each running browser of chromium(), then
 * safari(), is given a script that brings forward a tab whose URL holds the site's host and a
 * board path. Only when none answers "ok" is /digibord opened in the default browser. The list of
 * running browsers, the script runner, the URL opener and the browser check are passed in as
 * functions, so the search can run without real browsers. digibord() returns a message for the
 * teacher, or nothing.
 */
#include "site/bordstarter.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "platform/platform.h"

#include <QDesktopServices>

// The shared_ptr keeps the one scripts object alive inside both lambdas after this constructor
// returns.
Bordstarter::Bordstarter() : Bordstarter(std::shared_ptr<Browserscripts>(Platform::browserscripts())) {}

Bordstarter::Bordstarter(std::shared_ptr<Browserscripts> scripts)
    : Bordstarter([scripts] { return scripts->lopend(); },
                  [scripts](const QString& bron) { return scripts->voer(bron); },
                  [](const QUrl& url) { return QDesktopServices::openUrl(url); }, &Platform::heeftBrowser) {}

Bordstarter::Bordstarter(Lopend lopend, Loper loper, Opener opener, Kijker heeftBrowser)
    : lopend_(std::move(lopend)), loper_(std::move(loper)), opener_(std::move(opener)),
      heeftBrowser_(std::move(heeftBrowser)) {}

const QStringList& Bordstarter::bordPaden() {
    static const QStringList paden{"/digibord", "/leerkracht/presentatie", "/samen/bord", "/tv"};
    return paden;
}

const QList<Bordstarter::Browser>& Bordstarter::chromium() {
    static const QList<Browser> browsers{
        {"com.google.Chrome", "Google Chrome"},
        {"com.microsoft.edgemac", "Microsoft Edge"},
        {"com.brave.Browser", "Brave Browser"},
        {"company.thebrowser.Browser", "Arc"},
    };
    return browsers;
}

const Bordstarter::Browser& Bordstarter::safari() {
    static const Browser browser{"com.apple.Safari", "Safari"};
    return browser;
}

QString Bordstarter::host(const QString& site) {
    // A URL whose host would need quoting never parses, so the host goes into a script as it is.
    const QString gelezen = QUrl(site, QUrl::StrictMode).host();
    // A site that does not parse in strict mode, or has no host, falls back to the host of the
    // built-in site for "nl".
    if (!gelezen.isEmpty()) return gelezen;
    return QUrl(Taal::ingebouwdeSite("nl")).host();
}

// For host example.org this gives `u contains "example.org/digibord" or u contains
// "example.org/leerkracht/presentatie"` and so on, four clauses in all; being substring tests,
// they match http and https alike.
QString Bordstarter::conditie(const QString& host) {
    QStringList delen;
    for (const QString& pad : bordPaden())
        delen << "u contains \"" + host + pad + "\"";
    return delen.join(" or ");
}

// These browsers select a tab by its number, so i counts the tabs of each window. A match makes
// the tab active, puts its window in front and activates the browser.
QString Bordstarter::chromiumScript(const QString& naam, const QString& conditie) {
    return "tell application \"" + naam +
           "\"\n"
           "  repeat with w in windows\n"
           "    set i to 0\n"
           "    repeat with t in tabs of w\n"
           "      set i to i + 1\n"
           "      set u to URL of t\n"
           "      if " +
           conditie +
           " then\n"
           "        set active tab index of w to i\n"
           "        set index of w to 1\n"
           "        activate\n"
           "        return \"ok\"\n"
           "      end if\n"
           "    end repeat\n"
           "  end repeat\n"
           "end tell\n"
           "return \"nee\"";
}

// Safari selects the tab itself rather than a number. A tab without a URL gives missing value,
// which is tested before the condition.
QString Bordstarter::safariScript(const QString& conditie) {
    return "tell application \"Safari\"\n"
           "  repeat with w in windows\n"
           "    repeat with t in tabs of w\n"
           "      set u to URL of t\n"
           "      if u is not missing value and (" +
           conditie +
           ") then\n"
           "        set current tab of w to t\n"
           "        set index of w to 1\n"
           "        activate\n"
           "        return \"ok\"\n"
           "      end if\n"
           "    end repeat\n"
           "  end repeat\n"
           "end tell\n"
           "return \"nee\"";
}

// A script that failed, and so gave no text, counts as not found, the same as "nee".
bool Bordstarter::gevonden(const std::optional<QString>& uitslag) {
    return uitslag && *uitslag == u"ok";
}

// Script errors are only logged; the search goes on with the next browser.
std::optional<QString> Bordstarter::voer(const QString& bron) {
    const Uitvoer uit = loper_(bron);
    if (uit.fout) Log::schrijf("Browser zoeken: " + *uit.fout);
    return uit.tekst;
}

std::optional<QString> Bordstarter::digibord() {
    const QString tabTest = conditie(host(Taal::site()));
    const QSet<QString> lopend = lopend_();
    // Browsers that are not running are never asked, so the search never starts one.
    for (const Browser& b : chromium())
        if (lopend.contains(b.bundel) && gevonden(voer(chromiumScript(b.naam, tabTest)))) return std::nullopt;
    if (lopend.contains(safari().bundel) && gevonden(voer(safariScript(tabTest)))) return std::nullopt;

    const QString adres = Taal::site() + "/digibord";
    const QUrl url(adres);
    // "%@" in the translated text is replaced by the address.
    const QString geenBrowser = Taal::t("geenBrowser").replace(QStringLiteral("%@"), adres);
    // An address that is no valid URL with a host is only logged; the teacher gets no message.
    if (!url.isValid() || url.host().isEmpty()) {
        Log::schrijf("Digibord openen mislukt: " + adres);
        return std::nullopt;
    }
    // Without a browser the system takes the page and nothing shows: the teacher is told, with
    // the address to open elsewhere. The page is still handed over, for a browser the check
    // does not know.
    const bool browser = heeftBrowser_();
    // A refusal by the system and a missing browser both give the teacher the same message.
    if (!opener_(url)) {
        Log::schrijf("Digibord openen mislukt: " + adres);
        return geenBrowser;
    }
    if (!browser) {
        Log::schrijf("Digibord openen mislukt: geen browser voor " + adres);
        return geenBrowser;
    }
    return std::nullopt;
}
