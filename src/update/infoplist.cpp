#include "update/infoplist.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// An Info.plist is a few hundred bytes; anything this large is not one.
constexpr qint64 maxGrootte = 1 << 20;

} // namespace

namespace InfoPlist {

std::optional<QHash<QString, QString>> lees(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement() || r.name() != u"plist") return std::nullopt;
    if (!r.readNextStartElement() || r.name() != u"dict") return std::nullopt;

    QHash<QString, QString> teksten;
    while (r.readNextStartElement()) {
        if (r.name() != u"key") return std::nullopt;
        const QString sleutel = r.readElementText();
        if (r.hasError() || !r.readNextStartElement()) return std::nullopt;
        if (r.name() == u"string") {
            const QString waarde = r.readElementText();
            if (r.hasError()) return std::nullopt;
            teksten.insert(sleutel, waarde);
        } else {
            // Another type: a later key of the same name must not look like a text either.
            teksten.remove(sleutel);
            r.skipCurrentElement();
        }
    }
    // The dictionary closed: the plist must close too, and nothing may follow.
    while (!r.atEnd() && !r.hasError())
        if (r.readNext() == QXmlStreamReader::StartElement) return std::nullopt;
    if (r.hasError()) return std::nullopt;
    return teksten;
}

std::optional<QHash<QString, QString>> laad(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxGrootte) return std::nullopt;
    return lees(f.read(maxGrootte));
}

QByteArray schrijf(const QHash<QString, QString>& teksten) {
    QByteArray uit;
    QXmlStreamWriter w(&uit);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1);
    w.writeStartDocument();
    w.writeDTD(R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" )"
               R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)");
    w.writeStartElement("plist");
    w.writeAttribute("version", "1.0");
    w.writeStartElement("dict");
    QStringList sleutels = teksten.keys();
    std::sort(sleutels.begin(), sleutels.end());
    for (const QString& s : sleutels) {
        w.writeTextElement("key", s);
        w.writeTextElement("string", teksten.value(s));
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // A text XML cannot carry (a control character) leaves a broken document: nothing, then.
    if (w.hasError()) return {};
    return uit;
}

} // namespace InfoPlist
