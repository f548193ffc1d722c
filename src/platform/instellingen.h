#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The application's own settings (QSettings, organisation and application
// "Brimvel"). Every key the application knows is listed here with its type; a
// stored value of the wrong type reads as absent, so a damaged settings file
// never breaks the application.
namespace Instellingen {

inline constexpr const char* balkX = "balkX";             // number, written by the toolbar
inline constexpr const char* balkY = "balkY";             // number, written by the toolbar
inline constexpr const char* taal = "taal";               // text, only read
inline constexpr const char* site = "site";               // text, only read
inline constexpr const char* klas = "klas";               // text, written by the send panel
inline constexpr const char* updateKlaar = "updateKlaar"; // text, written by the updater

std::optional<QString> tekst(const char* sleutel);
std::optional<double> getal(const char* sleutel);
void zet(const char* sleutel, const QVariant& waarde);
void wis(const char* sleutel);

} // namespace Instellingen
