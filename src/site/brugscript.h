#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The texts that carry one API request into the hidden page and its result back out. Pure:
// no page needed, so each piece is checked on its own.
namespace Brugscript {

// The largest reply body read, in bytes. The interface's replies are a few kilobytes (a list of
// classes, a yes or no); a larger one is refused in the page before it is read, so it never
// reaches Brimvel. The bound also keeps what the main thread must free of a reply small.
inline constexpr qint64 grens = 1 << 20;

// The longest piece of the reply's data text in one console message, in UTF-16 code units:
// each message is handled on the main thread, so none may take long.
inline constexpr qsizetype deelLengte = 32 << 10;

// How long one request may take in the page, from sending to the last byte of the reply, unless the
// caller says otherwise. A website that dribbles its reply would otherwise hold one of the engine's
// few connections to it for minutes, and a handful of such requests would stop every later one.
inline constexpr int standaardTijd = 20'000;

// The request itself: the body of an asynchronous function of pad, method, body, signal and sleutel
// (the idempotency key, or null). It runs
// the fetch past the HTTP cache, ends it when `signal` aborts, reads at most `grens` bytes of the
// reply (more is an error) and returns ok, status and the body's JSON as text.
QString regels();

// A fresh, unguessable tag for one request (128 random bits as hex).
QString nieuwNonce();

// The body argument: JSON null without a body, else the body as compact JSON text.
QJsonValue lichaam(const std::optional<QJsonObject>& body);

// The script for runJavaScript: it starts the request and returns 'gestart' at once; when the
// request settles it logs, tagged with `nonce`, the data text in pieces and then the outcome to
// the console. pad, method and body go in as JSON literals, so nothing in them can change the
// script. The request is aborted after `ms` milliseconds, or earlier by `afbreken(nonce)`. A
// `sleutel` goes along as the header "Idempotency-Key" of a request that is no GET: the engine
// sends a request again by itself when a kept-alive connection closes before any reply, and the
// key lets the website see that both are one.
QString bouw(const QString& nonce, const QString& method, const QString& pad, const QJsonValue& lichaam,
             int ms = standaardTijd, const QString& sleutel = {});

// The script that aborts the request tagged `nonce` if it is still under way; run in the same
// script world as `bouw`'s.
QString afbreken(const QString& nonce);

// The completion value the script gives when it ran.
inline constexpr const char* gestart = "gestart";

// What a console message of ours says: a piece of the data text, or the end of the request.
struct Uitslag {
    QString nonce;
    std::optional<QString> deel; // a piece of the data text, in order
    std::optional<QString> fout; // the request failed with this description
    QJsonValue resultaat; // else: ok, status and the length of the data text (undefined when unreadable)
};

// The message read back; nothing when it is not one of ours.
std::optional<Uitslag> lees(const QString& bericht);

} // namespace Brugscript
