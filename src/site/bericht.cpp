/*
 * Builds and reads the length-prefixed JSON frames of the socket, and turns an Antwoord into a
 * message field and back. Lezer::lees() keeps the bytes of an unfinished frame in buffer_ between
 * calls and returns every object completed. At the first bad frame it clears the buffer and stays
 * broken.
 */
#include "site/bericht.h"

#include <QJsonDocument>
#include <QtEndian>

namespace Bericht {

QByteArray verpak(const QJsonObject& bericht) {
    const QByteArray tekst = QJsonDocument(bericht).toJson(QJsonDocument::Compact);
    QByteArray frame(4, Qt::Uninitialized);
    // The length counts the version byte too: 10 bytes of JSON give length 11 and a frame of 15
    // bytes.
    qToBigEndian<quint32>(static_cast<quint32>(tekst.size() + 1), frame.data());
    frame.append(static_cast<char>(versie));
    frame.append(tekst);
    return frame;
}

std::optional<QList<QJsonObject>> Lezer::lees(const QByteArray& erbij) {
    if (gebroken_) return std::nullopt;
    buffer_.append(erbij);
    QList<QJsonObject> klaar;
    qsizetype begin = 0;
    while (buffer_.size() - begin >= 4) {
        const quint32 lengte = qFromBigEndian<quint32>(buffer_.constData() + begin);
        // Checked before the body has arrived, so a corrupt length never makes the buffer wait for
        // up to 4 GiB.
        if (lengte < 1 || lengte > grootst) {
            gebroken_ = true;
            break;
        }
        // An unfinished frame keeps its bytes in buffer_ for the next call.
        if (buffer_.size() - begin - 4 < qsizetype(lengte)) break;
        const char* inhoud = buffer_.constData() + begin + 4;
        if (static_cast<quint8>(inhoud[0]) != versie) {
            gebroken_ = true;
            break;
        }
        QJsonParseError fout;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(inhoud + 1, lengte - 1), &fout);
        if (fout.error != QJsonParseError::NoError || !doc.isObject()) {
            gebroken_ = true;
            break;
        }
        klaar.append(doc.object());
        begin += 4 + lengte;
    }
    if (gebroken_) {
        buffer_.clear();
        return std::nullopt;
    }
    // The handled frames are removed in one step after the loop.
    buffer_.remove(0, begin);
    return klaar;
}

QJsonValue alsVeld(const std::optional<Antwoord>& antwoord) {
    if (!antwoord) return QJsonValue::Null;
    QJsonObject o{{"ok", antwoord->ok}, {"status", antwoord->status}};
    if (antwoord->data) o.insert("data", *antwoord->data);
    return o;
}

std::optional<Antwoord> uitVeld(const QJsonValue& veld) {
    if (!veld.isObject()) return std::nullopt;
    const QJsonObject o = veld.toObject();
    Antwoord a;
    // A missing or mistyped ok or status reads as false or 0.
    a.ok = o.value("ok").toBool(false);
    a.status = o.value("status").toInt(0);
    if (o.value("data").isObject()) a.data = o.value("data").toObject();
    return a;
}

} // namespace Bericht
