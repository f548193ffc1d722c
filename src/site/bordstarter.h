#pragma once

#include "platform/browserscripts.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// Opens the website's board page: brings a board tab that one of the teacher's running browsers
// already shows to the front, or else opens the page in the default browser. The tab test and
// the browser scripts are plain text, built and read here; running them is left to the platform.
class Bordstarter {
public:
    struct Browser {
        QString bundel; // how the system knows the running browser
        QString naam;   // how a script addresses it
    };
    // What running one script gave: its text result, and the error the run reported.
    using Uitvoer = Browserscripts::Uitvoer;
    using Lopend = std::function<QSet<QString>()>;
    using Loper = std::function<Uitvoer(const QString& bron)>;
    using Opener = std::function<bool(const QUrl&)>;
    using Kijker = std::function<bool()>; // whether the system has a browser to open a page in

    // The platform's own browser scripting (where there is none, the search finds no browser and
    // the page opens in the default browser).
    Bordstarter();
    Bordstarter(
        Lopend lopend, Loper loper, Opener opener, Kijker heeftBrowser = [] { return true; });

    // Brings an open board tab forward, or opens the board page. What the teacher must be told
    // when the page has nowhere to open: no browser, or an address that is none.
    std::optional<QString> digibord();
    // Runs one script and returns its text result; a reported error goes to the log.
    std::optional<QString> voer(const QString& bron);

    // The pages whose open tab counts as an open board, in the order tested.
    static const QStringList& bordPaden();
    // macOS only, kept for a Mac build: the browsers AppleScript can ask and the scripts for them.
    // The Chromium-family browsers that can be asked, each with its own script.
    static const QList<Browser>& chromium();
    static const Browser& safari();

    // The host name of `site` without scheme, port or path; the Dutch website's when it has none.
    static QString host(const QString& site);
    // The tab test: does the tab's address `u` contain the host followed by a board path?
    static QString conditie(const QString& host);
    static QString chromiumScript(const QString& naam, const QString& conditie);
    static QString safariScript(const QString& conditie);
    // Only "ok" means the tab was found; "nee", anything else or nothing means it was not.
    static bool gevonden(const std::optional<QString>& uitslag);

private:
    explicit Bordstarter(std::shared_ptr<Browserscripts> scripts);

    Lopend lopend_;
    Loper loper_;
    Opener opener_;
    Kijker heeftBrowser_;
};
