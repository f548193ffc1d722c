#include "site/brugscript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

const QString voorvoegsel = QStringLiteral("brimvel-brug ");
constexpr qsizetype nonceLengte = 32;

} // namespace

namespace Brugscript {

QString regels() {
    return QStringLiteral(
        "const r = await fetch(pad, { method, credentials: 'include', headers: { 'x-zarpim-balk': '1', "
        "'content-type': 'application/json' }, body: body === null ? undefined : body });\n"
        "let data = null; try { data = await r.json(); } catch (e) {}\n"
        "return { ok: r.ok, status: r.status, data: JSON.stringify(data) };");
}

QString nieuwNonce() {
    quint32 woorden[4];
    QRandomGenerator::system()->fillRange(woorden);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(woorden), sizeof woorden).toHex());
}

QJsonValue lichaam(const std::optional<QJsonObject>& body) {
    if (!body) return QJsonValue(QJsonValue::Null);
    return QString::fromUtf8(QJsonDocument(*body).toJson(QJsonDocument::Compact));
}

QString bouw(const QString& nonce, const QString& method, const QString& pad, const QJsonValue& lichaam) {
    const auto literal = [](const QJsonValue& v) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    };
    return "(() => {\n"
           "const melding = (inhoud) => console.log(" +
           literal(voorvoegsel + nonce + " ") +
           " + JSON.stringify(inhoud));\n"
           "const fout = (e) => { let t = 'onbekende fout'; try { t = String(e); } catch (x) {} melding({ "
           "fout: t "
           "}); };\n"
           "(async (pad, method, body) => {\n" +
           regels() + "\n})(" + literal(pad) + ", " + literal(method) + ", " + literal(lichaam) +
           ").then((uitkomst) => melding({ uitkomst }), fout);\n"
           "return '" +
           gestart + "';\n})()";
}

std::optional<Uitslag> lees(const QString& bericht) {
    if (!bericht.startsWith(voorvoegsel)) return std::nullopt;
    const QString rest = bericht.mid(voorvoegsel.size());
    if (rest.size() < nonceLengte + 1 || rest[nonceLengte] != u' ') return std::nullopt;

    Uitslag u;
    u.nonce = rest.left(nonceLengte);
    const QJsonObject o = QJsonDocument::fromJson(rest.mid(nonceLengte + 1).toUtf8()).object();
    if (o.value("fout").isString())
        u.fout = o.value("fout").toString();
    else
        u.resultaat = o.value("uitkomst");
    return u;
}

} // namespace Brugscript
