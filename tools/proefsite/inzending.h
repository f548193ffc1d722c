#pragma once

#include "instellingen.h"

#include <QByteArray>
#include <QJsonObject>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace proefsite {

// The longest picture the application may send, data-URL prefix included.
inline constexpr std::size_t maxBeeldLengte = 150000;
inline constexpr std::string_view jpegPrefix = "data:image/jpeg;base64,";

struct Vraag {
    std::string soort; // "tekst", "getal" or "abcd"
    std::string antwoord;
};

// One clip a teacher sent to a class.
struct Inzending {
    std::string tijd; // ISO 8601, UTC
    std::string leerkracht;
    std::string klasId;
    std::string beeld; // the data URL as sent
    std::string aanwijzing;
    bool kijken = false;
    std::optional<Vraag> vraag;
    // Every field of the body as sent, sorted; a question's fields as "vraag.soort".
    std::vector<std::string> velden;

    // "vraag", "laat zien" or "wisbordje"
    std::string soort() const;
    // Everything except the picture itself, which is replaced by its length.
    QJsonObject alsJson() const;
};

// Checks the body of a send by `leerkracht`; on failure returns nothing and says why in `fout`.
std::optional<Inzending> controleerInzending(const std::string& body, const Leerkracht& leerkracht,
                                             std::string& fout);

// Standard Base64 with padding, nothing tolerated: no whitespace, no missing or misplaced '=',
// no stray bits in the last character.
std::optional<QByteArray> base64Strikt(std::string_view tekst);

} // namespace proefsite
