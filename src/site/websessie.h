#pragma once

#include "site/antwoord.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Brug;
class LoginVenster;
class QWebEngineProfile;
class QWidget;
class StillePagina;

// Brimvel's own session with the website, in the web process: one web profile shared by the hidden page that
// every API request runs in and by the login and tools windows, so a login in a window counts at once for
// every request.
class Websessie : public QObject {
    Q_OBJECT
public:
    // Shows an already translated notice to the teacher.
    using Melder = std::function<void(const QString&)>;

    struct Opties {
        Melder melder;                               // none: notices go nowhere
        QString opslag;                              // the profile's folder; empty: the data folder
        std::chrono::milliseconds laadTijd{60'000};  // after this a page load counts as failed
        std::chrono::milliseconds vraagTijd{20'000}; // after this a request in the page is aborted
    };

    explicit Websessie(QObject* ouder = nullptr);
    explicit Websessie(Opties opties, QObject* ouder = nullptr);
    ~Websessie() override;

    // One request of the website's JSON interface; nothing when no reply came. A `kenmerk` other than
    // 0 names the request for `breekAf` while it runs.
    QCoro::Task<std::optional<Antwoord>> api(QString method, QString pad, std::optional<QJsonObject> body,
                                             qint64 kenmerk = 0);
    // The caller gave up on the request named `kenmerk`: it is aborted in the page, or before it
    // reaches the page, and returns nothing.
    void breekAf(qint64 kenmerk);
    // Makes sure the hidden page shows a document of the current website origin.
    QCoro::Task<> verborgen();
    // Starts the web engine ahead of its first use: the profile and the hidden page, which begins
    // to load. Making them blocks the event loop for a moment, so the application calls this once
    // it is idle after start-up rather than at the teacher's first click.
    void start();

    // Shows the login window, or brings the open one forward. `daarna` runs once after a login
    // this window saw; the `daarna` of a call that only brings the window forward is dropped.
    void inloggen(std::function<void()> daarna = {});
    // Opens one more tools window on the board tools page.
    void gereedschapVenster();

    void zetMelder(Melder melder) { melder_ = std::move(melder); }

    // Puts cookies back that an earlier web process of this session held, in the form
    // `koekjeVeranderd` hands out; the session cookies of a login live only in memory, and a
    // web process that died took them along.
    // `daarna` runs once the cookie store holds them (or after a few seconds, should one be refused),
    // so no page loads before its login is back.
    void zetKoekjes(const QList<QByteArray>& koekjes, std::function<void()> daarna);

    QWebEngineProfile* profiel();
    StillePagina* stil() const { return stil_.get(); }
    LoginVenster* loginVenster() const { return loginVenster_; }
    // The tools windows still open; a closed one is deleted.
    const QList<QWidget*>& open() const { return open_; }
    // The login and tools windows open now.
    int aantalVensters() const { return int(open_.size()) + (loginVenster_ ? 1 : 0); }

    // Closes the windows and pages, then the profile; Qt wants them in that order. Afterwards
    // requests return nothing and no window opens.
    void ruimOp();

    static constexpr const char* extensiePad = "/api/leerkracht/extensie";

Q_SIGNALS:
    // A cookie of the profile came or went (`weg`); `rauw` is its full Set-Cookie form.
    void koekjeVeranderd(const QByteArray& rauw, bool weg);
    // The login window closed, by the teacher or after the login it saw.
    void loginDicht();
    // A login or tools window opened or closed.
    void venstersVeranderd();

private:
    QCoro::Task<> speurLogin(QPointer<LoginVenster> venster, std::function<void()> daarna);

    Opties opties_;
    Melder melder_;
    std::unique_ptr<QWebEngineProfile> profiel_;
    std::unique_ptr<StillePagina> stil_;
    std::unique_ptr<Brug> brug_;
    LoginVenster* loginVenster_ = nullptr;
    QList<QPointer<QWidget>> vensters_; // every window not yet deleted, closed ones too, for ruimOp
    QList<QWidget*> open_;              // every tools window still open, in the order of opening
    bool opgeruimd_ = false;
    QSet<QByteArray> verwacht_;           // names of cookies put back and not yet in the store
    std::function<void()> koekjesDaarna_; // runs when `verwacht_` is empty
    QHash<qint64, QString> lopend_;       // kenmerk -> the bridge's nonce; empty while the page loads
};
