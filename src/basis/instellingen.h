#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// One setting: its name in the store, its type, its default and what counts as
// a usable stored value. A stored value of the wrong type, out of range or
// empty reads as the default, so a damaged settings file never breaks Brimvel.
template <typename T> struct Sleutel {
    const char* naam;
    std::optional<T> standaard;
    bool (*geldig)(const T&);
};

namespace Instellingen {

bool isPlek(const double& v);
// One of the five languages of the word table.
bool isTaalCode(const QString& v);
// An https origin, or plain http on one of the two loopback forms.
bool isSiteOrigin(const QString& v);
bool isNietLeeg(const QString& v);
bool isKlaarTekst(const QString& v);

// Every setting Brimvel knows. None has a default of its own: absent means
// "not chosen", and the reader decides what that means where it is used.
// The toolbar's place (bottom-left corner, global points, y up), written by the toolbar.
inline const Sleutel<double> balkX{"balkX", std::nullopt, isPlek};
inline const Sleutel<double> balkY{"balkY", std::nullopt, isPlek};
// Overrides, only read: the language code and the website origin.
inline const Sleutel<QString> taal{"taal", std::nullopt, isTaalCode};
inline const Sleutel<QString> site{"site", std::nullopt, isSiteOrigin};
// The class sent to last, written by the send panel.
inline const Sleutel<QString> klas{"klas", std::nullopt, isNietLeeg};
// A downloaded version that stands ready: version, "|", path of its folder.
inline const Sleutel<QString> updateKlaar{"updateKlaar", std::nullopt, isKlaarTekst};

std::optional<QString> lees(const Sleutel<QString>& sleutel);
std::optional<double> lees(const Sleutel<double>& sleutel);
inline std::optional<QString> tekst(const Sleutel<QString>& sleutel) {
    return lees(sleutel);
}
inline std::optional<double> getal(const Sleutel<double>& sleutel) {
    return lees(sleutel);
}

void zetWaarde(const char* naam, const QVariant& waarde);
void wisWaarde(const char* naam);
template <typename T> void zet(const Sleutel<T>& sleutel, const QVariant& waarde) {
    zetWaarde(sleutel.naam, waarde);
}
template <typename T> void wis(const Sleutel<T>& sleutel) {
    wisWaarde(sleutel.naam);
}

} // namespace Instellingen
