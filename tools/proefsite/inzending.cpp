/*
 * Checks a teacher's JSON send and turns it into an Inzending, and gives that Inzending a JSON
 * form without the picture. controleerInzending checks one field at a time and stops at the first
 * fault, putting its reason in fout. The picture goes through beeldFout, which decodes the data
 * URL with base64Strikt and checks that the bytes begin like a JPEG. The result holds the sender's
 * login, the names of the fields as sent and a UTC time stamp.
 */
#include "inzending.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace proefsite {

// A question takes precedence: when vraag is present, kijken does not change the kind.
std::string Inzending::soort() const {
    if (vraag) return "vraag";
    return kijken ? "laat zien" : "wisbordje";
}

// The picture is stood for by its length in characters of the data URL, prefix included.
QJsonObject Inzending::alsJson() const {
    QJsonObject o{{"tijd", QString::fromStdString(tijd)},
                  {"leerkracht", QString::fromStdString(leerkracht)},
                  {"klasId", QString::fromStdString(klasId)},
                  {"soort", QString::fromStdString(soort())},
                  {"aanwijzing", QString::fromStdString(aanwijzing)},
                  {"kijken", kijken},
                  {"beeldLengte", static_cast<qint64>(beeld.size())}};
    QJsonArray namen;
    for (const std::string& v : velden)
        namen.append(QString::fromStdString(v));
    o.insert("velden", namen);
    if (vraag)
        o.insert("vraag", QJsonObject{{"soort", QString::fromStdString(vraag->soort)},
                                      {"antwoord", QString::fromStdString(vraag->antwoord)}});
    return o;
}

namespace {

// '=' and every character outside the standard alphabet give -1, which the decoder treats as
// invalid.
int base64Waarde(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Checks the picture; returns an empty text when it is a JPEG data URL we accept.
std::string beeldFout(const QString& beeld) {
    // The length is checked first, on the QString's size, so an oversized text is refused before
    // it is converted and decoded.
    if (static_cast<std::size_t>(beeld.size()) > maxBeeldLengte)
        return "\"beeld\" is langer dan " + std::to_string(maxBeeldLengte) + " tekens";
    const std::string tekst = beeld.toStdString();
    if (!tekst.starts_with(jpegPrefix)) return "\"beeld\" begint niet met " + std::string(jpegPrefix);
    const auto bytes = base64Strikt(std::string_view(tekst).substr(jpegPrefix.size()));
    if (!bytes) return "\"beeld\" bevat geen geldige Base64";
    // A JPEG starts with the bytes FF D8; anything shorter than two bytes is refused here too.
    if (bytes->size() < 2 || static_cast<unsigned char>((*bytes)[0]) != 0xFF ||
        static_cast<unsigned char>((*bytes)[1]) != 0xD8)
        return "\"beeld\" is geen JPEG";
    return {};
}

} // namespace

std::optional<QByteArray> base64Strikt(std::string_view tekst) {
    // An empty text passes every check and decodes to no bytes.
    if (tekst.size() % 4 != 0) return std::nullopt;
    std::size_t opvulling = 0;
    // Padding is counted from the last group only; an '=' anywhere else reaches base64Waarde and
    // fails the decode.
    if (!tekst.empty() && tekst.back() == '=') opvulling = tekst[tekst.size() - 2] == '=' ? 2 : 1;

    QByteArray uit;
    uit.reserve(static_cast<qsizetype>(tekst.size() / 4 * 3));
    for (std::size_t i = 0; i < tekst.size(); i += 4) {
        // In the final group the padded positions count as zero bits. For example, "TQ==" puts
        // T=19 and Q=16 into v=0x4D0000 and yields the one byte 'M'. "TR==" leaves 0x1000 in the
        // low bits and is refused.
        const std::size_t tekens = i + 4 == tekst.size() ? 4 - opvulling : 4;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int w = j < tekens ? base64Waarde(tekst[i + j]) : 0;
            if (w < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(w);
        }
        // The bits after the last whole byte must be zero, or two texts would mean the same bytes.
        if ((tekens == 3 && (v & 0xFF) != 0) || (tekens == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
        uit.append(static_cast<char>(v >> 16));
        if (tekens > 2) uit.append(static_cast<char>((v >> 8) & 0xFF));
        if (tekens > 3) uit.append(static_cast<char>(v & 0xFF));
    }
    return uit;
}

std::optional<Inzending> controleerInzending(const std::string& body, const Leerkracht& leerkracht,
                                             std::string& fout) {
    QJsonParseError parseFout;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &parseFout);
    if (parseFout.error != QJsonParseError::NoError) {
        fout = "body is geen geldige JSON";
        return std::nullopt;
    }
    if (!doc.isObject()) {
        fout = "body is geen JSON-object";
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    Inzending in;
    // The sender comes from the logged-in teacher and never from the body.
    in.leerkracht = leerkracht.login;

    const QJsonValue klasId = o.value("klasId");
    if (!klasId.isString()) {
        fout = "\"klasId\" ontbreekt of is geen tekst";
        return std::nullopt;
    }
    in.klasId = klasId.toString().toStdString();
    // A class id that exists but belongs to another teacher is refused as well.
    if (!leerkracht.klas(in.klasId)) {
        fout = "\"klasId\" is geen klas van deze leerkracht";
        return std::nullopt;
    }

    const QJsonValue beeld = o.value("beeld");
    if (!beeld.isString()) {
        fout = "\"beeld\" ontbreekt of is geen tekst";
        return std::nullopt;
    }
    // beeldFout's result is stored even on success, so a good picture leaves fout empty.
    fout = beeldFout(beeld.toString());
    if (!fout.empty()) return std::nullopt;
    in.beeld = beeld.toString().toStdString();

    const QJsonValue aanwijzing = o.value("aanwijzing");
    if (!aanwijzing.isString()) {
        fout = "\"aanwijzing\" ontbreekt of is geen tekst";
        return std::nullopt;
    }
    in.aanwijzing = aanwijzing.toString().toStdString();

    const QJsonValue kijken = o.value("kijken");
    if (!kijken.isBool()) {
        fout = "\"kijken\" ontbreekt of is geen boolean";
        return std::nullopt;
    }
    in.kijken = kijken.toBool();

    if (o.contains("vraag")) {
        const QJsonValue vraag = o.value("vraag");
        if (!vraag.isObject()) {
            fout = "\"vraag\" is geen object";
            return std::nullopt;
        }
        // A missing or non-text soort reads as an empty string and fails the check below.
        const QString soort = vraag.toObject().value("soort").toString();
        if (soort != "tekst" && soort != "getal" && soort != "abcd") {
            fout = "\"vraag.soort\" moet \"tekst\", \"getal\" of \"abcd\" zijn";
            return std::nullopt;
        }
        const QJsonValue antwoord = vraag.toObject().value("antwoord");
        if (!antwoord.isString()) {
            fout = "\"vraag.antwoord\" ontbreekt of is geen tekst";
            return std::nullopt;
        }
        in.vraag = Vraag{soort.toStdString(), antwoord.toString().toStdString()};
    }

    // Unknown fields are not refused, only recorded. The keys come out sorted, so the fields of
    // "vraag" follow it directly, for example "kijken", "klasId", "vraag", "vraag.antwoord",
    // "vraag.soort".
    for (const QString& k : o.keys()) {
        in.velden.push_back(k.toStdString());
        if (k == "vraag")
            for (const QString& v : o.value(k).toObject().keys())
                in.velden.push_back("vraag." + v.toStdString());
    }
    // The time is taken only after every check has passed.
    in.tijd = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    return in;
}

} // namespace proefsite
