#pragma once

#include "site/antwoord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <optional>

// The messages between Brimvel and its web process over their local socket. Each message is one
// JSON object in a frame: four bytes of length (big-endian, counting what follows), one byte of
// format version, then the object as compact JSON text. A frame of another version, one larger
// than the bound, or one that holds no object breaks the stream: the reader then gives up for good
// and the connection is dropped.
namespace Bericht {

// 2: Brimvel asks the web process whether it is alive ("leef", answered by "leeft") and kills
// one that does not answer. A web process of version 1 would never answer; the version tells the
// mismatch at the first message instead of as a hang.
inline constexpr quint8 versie = 2;
// Replies of the website are bounded well below this; a larger frame is a broken stream.
inline constexpr quint32 grootst = 64u * 1024u * 1024u;

QByteArray verpak(const QJsonObject& bericht);

// Collects the bytes of the stream and hands out the messages completed so far.
class Lezer {
public:
    // The messages the new bytes completed; nothing once the stream broke.
    std::optional<QList<QJsonObject>> lees(const QByteArray& erbij);
    bool gebroken() const { return gebroken_; }

private:
    QByteArray buffer_;
    bool gebroken_ = false;
};

// A website reply as a message field, and back. `null` stands for no reply; a field that is no
// reply object reads as no reply too.
QJsonValue alsVeld(const std::optional<Antwoord>& antwoord);
std::optional<Antwoord> uitVeld(const QJsonValue& veld);

} // namespace Bericht
