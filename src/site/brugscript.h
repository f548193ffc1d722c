#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The texts that carry one API request into the hidden page and its result back out. Pure:
// no page needed, so each piece is checked on its own.
namespace Brugscript {

// The request itself: three lines, the body of an asynchronous function of pad, method and body.
QString regels();

// A fresh, unguessable tag for one request (128 random bits as hex).
QString nieuwNonce();

// The body argument: JSON null without a body, else the body as compact JSON text.
QJsonValue lichaam(const std::optional<QJsonObject>& body);

// The script for runJavaScript: it starts the request and returns 'gestart' at once; when the
// request settles it logs `nonce` with its outcome to the console. pad, method and body go in as
// JSON literals, so nothing in them can change the script.
QString bouw(const QString& nonce, const QString& method, const QString& pad, const QJsonValue& lichaam);

// The completion value the script gives when it ran.
inline constexpr const char* gestart = "gestart";

// What a console message of ours says.
struct Uitslag {
    QString nonce;
    std::optional<QString> fout; // the request failed with this description
    QJsonValue resultaat;        // else: what the three lines returned (undefined when unreadable)
};

// The message read back; nothing when it is not one of ours.
std::optional<Uitslag> lees(const QString& bericht);

} // namespace Brugscript
