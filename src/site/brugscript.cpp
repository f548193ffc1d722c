/*
 * Builds the JavaScript texts that carry one API request into the page, and reads back the console
 * messages that report on it. `bouw` wraps `regels` in a script that registers an abort controller
 * under the nonce in a shared map, starts a page-side timer, and, once the fetch settles, logs the
 * data text in tagged pieces followed by the outcome or an error. `afbreken` finds that controller
 * by nonce and stops it. `lees` turns one tagged console line back into a nonce plus either a
 * piece, an error or the outcome. A nonce must be exactly `nonceLengte` characters for `lees` to
 * find where it ends, which `nieuwNonce` guarantees.
 */
#include "site/brugscript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

// Each console message of ours starts with this prefix, then the 32-character nonce and a space;
// `lees` ignores any line that does not.
const QString voorvoegsel = QStringLiteral("brimvel-brug ");
// The abort controllers of the requests under way, by nonce; a global of Brimvel's own script world,
// which the page's scripts cannot see.
const QString lopend = QStringLiteral("globalThis.brimvelLopend");

// Makes a JavaScript literal by way of JSON: the value goes into a one-element array, because a
// QJsonDocument holds only an array or object, and the brackets are cut off again, so the string
// a"b comes out as "a\"b".
QString literal(const QJsonValue& v) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}
// Equal to the length of `nieuwNonce`'s output: 4 words of 4 bytes give 16 bytes, and hex turns
// them into 32 characters.
constexpr qsizetype nonceLengte = 32;

} // namespace

namespace Brugscript {

QString regels() {
    return "const grens = " + QString::number(grens) +
           ";\n"
           "const teGroot = () => new Error('antwoord groter dan ' + grens + ' bytes');\n"
           "const headers = { 'x-zarpim-balk': '1', 'content-type': 'application/json' };\n"
           "if (sleutel !== null && method !== 'GET' && method !== 'HEAD') headers['idempotency-key'] = "
           "sleutel;\n"
           "const r = await fetch(pad, { method, signal, credentials: 'include', cache: 'no-store', headers, "
           "body: body === null ? undefined : body });\n"
           "if ((r.headers.get('content-encoding') ?? 'identity') === 'identity' && "
           "Number(r.headers.get('content-length')) > grens) { r.body?.cancel().catch(() => {}); throw "
           "teGroot(); "
           "}\n"
           "const delen = []; let n = 0;\n"
           "if (r.body) { const lezer = r.body.getReader(); for (;;) { const { done, value } = await "
           "lezer.read(); if (done) break; n += value.byteLength; if (n > grens) { lezer.cancel().catch(() "
           "=> "
           "{}); throw teGroot(); } delen.push(value); } }\n"
           "const bytes = new Uint8Array(n); let plek = 0; for (const d of delen) { bytes.set(d, plek); plek "
           "+= "
           "d.byteLength; }\n"
           "let data = null; try { data = JSON.parse(new TextDecoder().decode(bytes)); } catch (e) {}\n"
           "return { ok: r.ok, status: r.status, data: JSON.stringify(data) };";
}

QString nieuwNonce() {
    quint32 woorden[4];
    // All four 32-bit words come from the operating system's random source, 128 bits in all.
    QRandomGenerator::system()->fillRange(woorden);
    // Hex keeps the tag to plain ASCII letters and digits, so it fits a JS string literal and a
    // fixed-width field in `lees`.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(woorden), sizeof woorden).toHex());
}

QJsonValue lichaam(const std::optional<QJsonObject>& body) {
    // JSON null rather than an empty string: the script turns null into an undefined fetch body.
    if (!body) return QJsonValue(QJsonValue::Null);
    return QString::fromUtf8(QJsonDocument(*body).toJson(QJsonDocument::Compact));
}

QString bouw(const QString& nonce, const QString& method, const QString& pad, const QJsonValue& lichaam,
             int ms, const QString& sleutel) {
    // The data text goes out in pieces that never split a surrogate pair, then the outcome with
    // the text's length, so a lost piece cannot pass for a whole reply. The abort controller ends
    // the fetch and the reading of its body alike; the engine's own description of an abort says
    // nothing of why, so the reason is given here.
    return "(() => {\n"
           "const merk = " +
           literal(voorvoegsel + nonce + " ") +
           ";\n"
           "const nonce = " +
           literal(nonce) +
           ";\n"
           "const lopend = " +
           lopend + " ?? (" + lopend +
           " = new Map());\n"
           "const ctl = new AbortController(); let reden = null;\n"
           "ctl.stop = (r) => { if (reden === null) reden = r; ctl.abort(); };\n"
           "lopend.set(nonce, ctl);\n"
           "const klok = setTimeout(() => ctl.stop('geen antwoord binnen " +
           QString::number(ms) + " ms'), " + QString::number(ms) +
           ");\n"
           "const einde = () => { clearTimeout(klok); lopend.delete(nonce); };\n"
           "const melding = (inhoud) => console.log(merk + JSON.stringify(inhoud));\n"
           "const fout = (e) => { let t = 'onbekende fout'; try { t = String(e); } catch (x) {} melding({ "
           "fout: t "
           "}); };\n"
           "const stuur = (uitkomst) => {\n"
           "const tekst = typeof uitkomst.data === 'string' ? uitkomst.data : null;\n"
           "for (let i = 0; tekst !== null && i < tekst.length;) { let eind = Math.min(i + " +
           QString::number(deelLengte) +
           ", tekst.length); const c = tekst.charCodeAt(eind - 1); if (eind < tekst.length && c >= 0xD800 && "
           "c "
           "<= 0xDBFF) eind -= 1; console.log(merk + '+' + tekst.slice(i, eind)); i = eind; }\n"
           "melding({ uitkomst: { ok: uitkomst.ok, status: uitkomst.status, lengte: tekst === null ? null : "
           "tekst.length } });\n"
           "};\n"
           "(async (pad, method, body, signal, sleutel) => {\n" +
           regels() + "\n})(" + literal(pad) + ", " + literal(method) + ", " + literal(lichaam) +
           ", ctl.signal, " + (sleutel.isEmpty() ? QStringLiteral("null") : literal(sleutel)) +
           ").then((u) => { einde(); stuur(u); }, (e) => { einde(); fout(reden ?? e); }).catch(fout);\n"
           "return '" +
           gestart + "';\n})()";
}

QString afbreken(const QString& nonce) {
    // Optional chaining makes this do nothing when the map does not exist yet or the nonce has
    // already finished; the trailing 'ok' is the script's completion value.
    return lopend + "?.get(" + literal(nonce) + ")?.stop('afgebroken'); 'ok'";
}

std::optional<Uitslag> lees(const QString& bericht) {
    if (!bericht.startsWith(voorvoegsel)) return std::nullopt;
    const qsizetype plek = voorvoegsel.size();
    // The space must sit right after the nonce; with the 13-character prefix that is index 45, so
    // a line shorter than 46 characters is rejected.
    if (bericht.size() < plek + nonceLengte + 1 || bericht[plek + nonceLengte] != u' ') return std::nullopt;

    Uitslag u;
    u.nonce = bericht.mid(plek, nonceLengte);
    const qsizetype inhoud = plek + nonceLengte + 1;
    // A '+' right after the space marks a piece of the data text; everything after it, even an
    // empty rest, is the piece.
    if (bericht.size() > inhoud && bericht[inhoud] == u'+') {
        u.deel = bericht.mid(inhoud + 1);
        return u;
    }
    // Anything else is read as JSON; text that does not parse, or is no object, gives an empty
    // object, so `fout` stays unset and `resultaat` is undefined.
    const QJsonObject o = QJsonDocument::fromJson(QStringView(bericht).mid(inhoud).toUtf8()).object();
    if (o.value("fout").isString())
        u.fout = o.value("fout").toString();
    else
        u.resultaat = o.value("uitkomst");
    return u;
}

} // namespace Brugscript
