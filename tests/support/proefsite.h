#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The stand-in website as its own process on a free loopback port, for as long as the object
// lives. Its small HTTP helpers run the event loop while they wait.
class ProefsiteProces {
public:
    // `argumenten` go to the site after the port, for example {"--downloads", folder}.
    explicit ProefsiteProces(const QStringList& argumenten = {});
    ~ProefsiteProces();
    ProefsiteProces(const ProefsiteProces&) = delete;
    ProefsiteProces& operator=(const ProefsiteProces&) = delete;

    bool draait() const { return !origin_.isEmpty() && proces_.state() == QProcess::Running; }
    // "http://127.0.0.1:PORT"; empty when the site did not start.
    QString origin() const { return origin_; }
    // Ends the site; its port then refuses connections.
    void stop();

    // The JSON object at `pad` (GET); empty when the reply is no object.
    QJsonObject json(const QString& pad) const;
    // The JSON array at `pad` (GET); empty when the reply is no array.
    QJsonArray lijst(const QString& pad) const;
    // How many requests each path got so far (query strings left out).
    int teller(const QString& pad) const;
    // The phone-login codes shown and not yet approved.
    QStringList openCodes() const;
    // Approves a phone-login code, as a phone would; true when the site accepted it.
    bool keurGoed(const QString& code) const;
    // The next `n` sends to the application's interface are stored and then dropped without a reply.
    bool zetWegval(int n) const;
    // Has the site forget every session and login; true when it did.
    bool vergeetSessies() const;
    // From now on "/robots.txt" answers `status`, with no body unless it is 200, and for a
    // redirect with `naar` as its target.
    bool zetRobots(int status, const QString& naar = {}) const;

private:
    QProcess proces_;
    QString origin_;
};
