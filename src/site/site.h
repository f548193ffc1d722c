#pragma once

#include "basis/wachtlijst.h"
#include "site/antwoord.h"
#include "site/bericht.h"
#include "site/hartslag.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Kanaal;
class Luisteraar;
class QProcess;

// Brimvel's session with the website. The web engine itself (the profile, the hidden page every
// API request runs in, the login and tools windows) lives in a helper process of its own, so
// Brimvel neither loads it nor waits for it, and a crash or hang of a web page never takes the
// ink, the toolbar or the hot keys with it. This side starts the helper, restarts it when it
// dies, and speaks to it over a local socket only the helper it started may use.
class Site : public QObject {
    Q_OBJECT
public:
    // Shows an already translated notice to the teacher.
    using Melder = std::function<void(const QString&)>;

    struct Opties {
        Melder melder;                               // none: notices go nowhere
        QString opslag;                              // the profile's folder; empty: the data folder
        std::chrono::milliseconds laadTijd{60'000};  // after this a page load counts as failed
        std::chrono::milliseconds vraagTijd{20'000}; // after this a request in the page is aborted
        QString helper;                              // the web program; empty: beside this program
        // A request with no reply after this long returns nothing; the page's own load and fetch
        // end well before it unless the web process hangs.
        std::chrono::milliseconds wachtTijd{150'000};
        // A web process that leaves the question whether it is alive unanswered this long counts
        // as hung: it is killed and replaced. Well above the longest the web engine holds up its
        // event loop while it starts or loads a page on a busy machine.
        std::chrono::milliseconds stilTijd{15'000};
    };

    static Site& shared();

    explicit Site(QObject* ouder = nullptr);
    explicit Site(Opties opties, QObject* ouder = nullptr);
    ~Site() override;

    // One request of the website's JSON interface; nothing when no reply came.
    QCoro::Task<std::optional<Antwoord>> api(QString method, QString pad, std::optional<QJsonObject> body);
    // Starts the web process ahead of its first use and has it load the hidden page; the
    // application calls this once it is idle after start-up.
    void start();

    // Shows the login window, or brings the open one forward. `daarna` runs once after a login
    // this window saw; the `daarna` of a call that only brings the window forward is dropped.
    void inloggen(std::function<void()> daarna = {});
    // Opens one more tools window on the board tools page.
    void gereedschapVenster();

    void zetMelder(Melder melder) { melder_ = std::move(melder); }

    // Ends the web process; afterwards requests return nothing and no window opens.
    void ruimOp();

    // The web process now running and connected; 0 when there is none.
    qint64 helperPid() const;

    static constexpr const char* extensiePad = "/api/leerkracht/extensie";

Q_SIGNALS:
    // A web process connected and takes requests.
    void verbonden();

private:
    struct Open {
        QString pad;
        std::optional<Antwoord> antwoord;
        bool klaar = false;
        Wachtlijst wacht;
    };

    void begin();
    void nieuweVerbinding(int fd);
    void houdKoekje(const QString& rauw, bool weg);
    QCoro::Task<> kijkOfIngelogd();
    QCoro::Task<bool> verbind();
    void ontvang();
    void vraagOfHetLeeft();
    void doe(const QJsonObject& bericht);
    bool stuur(QJsonObject bericht);
    void beeindig(std::shared_ptr<Open> open, std::optional<Antwoord> antwoord);
    void weg(const QString& reden);
    QString helperPad() const;
    // Asks whether the web process lives only while something waits on it.
    void kijkHartslag();

    Opties opties_;
    Melder melder_;
    QProcess* proces_ = nullptr;
    Luisteraar* server_ = nullptr;
    Kanaal* socket_ = nullptr;
    Bericht::Lezer lezer_;
    Wachtlijst verbinding_{this};
    QHash<qint64, std::shared_ptr<Open>> open_;   // request number -> request under way
    QHash<qint64, std::function<void()>> daarna_; // login number -> what runs after that login
    qint64 volgend_ = 1;
    bool gestart_ = false; // start() asked for the hidden page
    bool opgeruimd_ = false;
    int pauze_ = 1'000; // before a restart; grows while the web process keeps dying
    // What a new web process must take over from one that died or hung: the cookies of the session
    // (in memory only, never written), the login window that was open (its number; 0: none), the
    // tools windows asked for and not yet shown, and whether the teacher was logged in.
    QHash<QString, QString> koekjes_; // name, domain and path -> the cookie in Set-Cookie form
    qint64 login_ = 0;
    QList<qint64> gereedschap_;
    bool ingelogd_ = false;
    bool eerder_ = false; // a web process was connected before this one
    QTimer herstart_;
    Hartslag hartslag_;
    int vensters_ = 0;             // login and tools windows the web process has open
    bool vensterGevraagd_ = false; // a window was asked for and the web process has not said since
};
