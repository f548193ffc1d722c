#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Every text the teacher sees, by key, in Dutch, English, German, French and
// Spanish, and the website origin that belongs to the chosen language.
class Taal {
public:
    using Tabel = QHash<QString, QHash<QString, QString>>;

    // The language of this run ("nl", "en", "de", "fr" or "es"), chosen once.
    static QString code();
    // The text for a key in the chosen language; Dutch, then the key itself, as fallback.
    static QString t(const QString& sleutel);
    // Control+Alt with `letter` as the teacher reads it on this platform ("Ctrl+Alt+P").
    static QString sneltoets(char letter);
    // The website origin without a trailing slash; read afresh on every call.
    static QString site();

    // The word table: language code -> key -> text. Built once.
    static const Tabel& woorden();
    // The language codes in table order.
    static const QStringList& codes();

    // The rules behind code() and site(), callable without settings or system.
    static QString kiesCode(const std::optional<QString>& taalInstelling, const QStringList& voorkeur);
    static QString kiesSite(const std::optional<QString>& siteInstelling, const QString& code);
    static QString ingebouwdeSite(const QString& code);
    // The text of a key in a language, hot keys written the way of this platform.
    static QString tekst(const QString& code, const QString& sleutel);
};
