/*
 * Reads the test site's JSON settings, a list of teachers each with their own classes, into an
 * Instellingen value. Lookups are linear searches that return pointers into the vectors, valid as
 * long as those vectors are left unchanged. The first rule broken sets `fout` to a message and
 * returns nothing. The file loader adds the path to that message.
 */
#include "instellingen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>
#include <set>

namespace proefsite {

// First class with this id, or nullptr.
const Klas* Leerkracht::klas(const std::string& id) const {
    for (const Klas& k : klassen)
        if (k.id == id) return &k;
    return nullptr;
}

const Leerkracht* Instellingen::leerkracht(const std::string& login) const {
    for (const Leerkracht& l : leerkrachten)
        if (l.login == login) return &l;
    return nullptr;
}

// Class ids are unique across all teachers (checked when reading), so the first match is the only
// one.
const Klas* Instellingen::klas(const std::string& id) const {
    for (const Leerkracht& l : leerkrachten)
        if (const Klas* k = l.klas(id)) return k;
    return nullptr;
}

namespace {

// Class ids end up in paths (/klas/<id>), so they stay plain.
bool eenvoudigeId(const std::string& id) {
    // 1 to 64 characters, each an ASCII letter, digit, '-' or '_'. The cast to unsigned char keeps
    // isalnum defined for bytes above 127.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// A missing, non-string or empty value gives false and leaves `uit` untouched.
bool tekst(const QJsonObject& o, const char* sleutel, std::string& uit) {
    const QJsonValue v = o.value(QLatin1String(sleutel));
    if (!v.isString() || v.toString().isEmpty()) return false;
    uit = v.toString().toStdString();
    return true;
}

} // namespace

std::optional<Instellingen> leesInstellingen(const QByteArray& json, std::string& fout) {
    QJsonParseError parseFout;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseFout);
    if (parseFout.error != QJsonParseError::NoError) {
        fout = "geen geldige JSON: " + parseFout.errorString().toStdString();
        return std::nullopt;
    }
    // If the document is an array, object() is empty, so the list is empty and the check below
    // rejects it as well.
    const QJsonArray lijst = doc.object().value(QLatin1String("leerkrachten")).toArray();
    if (!doc.isObject() || lijst.isEmpty()) {
        fout = "\"leerkrachten\" moet een niet-lege lijst zijn";
        return std::nullopt;
    }

    Instellingen inst;
    // Logins and class ids must be unique across the whole file, not only within one teacher.
    std::set<std::string> logins, klasIds;
    for (const QJsonValue& lv : lijst) {
        const QJsonObject lo = lv.toObject();
        Leerkracht l;
        if (!tekst(lo, "naam", l.naam) || !tekst(lo, "login", l.login) ||
            !tekst(lo, "wachtwoord", l.wachtwoord)) {
            fout = "elke leerkracht heeft een \"naam\", \"login\" en \"wachtwoord\" (niet leeg)";
            return std::nullopt;
        }
        if (!logins.insert(l.login).second) {
            fout = "login \"" + l.login + "\" komt dubbel voor";
            return std::nullopt;
        }
        const QJsonValue klassen = lo.value(QLatin1String("klassen"));
        if (!klassen.isArray()) {
            fout = "leerkracht \"" + l.login + "\" heeft geen lijst \"klassen\"";
            return std::nullopt;
        }
        for (const QJsonValue& kv : klassen.toArray()) {
            Klas k;
            if (!tekst(kv.toObject(), "id", k.id) || !tekst(kv.toObject(), "naam", k.naam) ||
                !eenvoudigeId(k.id)) {
                fout = "elke klas heeft een \"id\" (letters, cijfers, - en _) en een \"naam\"";
                return std::nullopt;
            }
            if (!klasIds.insert(k.id).second) {
                fout = "klas \"" + k.id + "\" komt dubbel voor";
                return std::nullopt;
            }
            l.klassen.push_back(k);
        }
        // "open" is optional. If present, it must be a non-empty string naming one of this
        // teacher's own classes, so it is checked only after those classes are read.
        if (lo.contains(QLatin1String("open")) && (!tekst(lo, "open", l.open) || !l.klas(l.open))) {
            fout = "\"open\" van leerkracht \"" + l.login + "\" is geen klas van die leerkracht";
            return std::nullopt;
        }
        inst.leerkrachten.push_back(std::move(l));
    }
    return inst;
}

std::optional<Instellingen> laadInstellingen(const std::string& pad, std::string& fout) {
    QFile bestand(QString::fromStdString(pad));
    if (!bestand.open(QIODevice::ReadOnly)) {
        fout = "kan " + pad + " niet lezen: " + bestand.errorString().toStdString();
        return std::nullopt;
    }
    auto inst = leesInstellingen(bestand.readAll(), fout);
    // Prefixes the path to the reason from leesInstellingen.
    if (!inst) fout = pad + ": " + fout;
    return inst;
}

} // namespace proefsite
