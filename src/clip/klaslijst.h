#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The classes in the website's reply to the session question, read and bounded. Pure, so it can
// be checked, and fed anything, on its own.
namespace Klaslijst {

// A reply under the bridge's size bound can still hold names of hundreds of thousands of
// characters, or tens of thousands of classes; laid out in the class picker, those hold up the
// event loop for seconds. No teacher has more classes than this, nor a class name this long.
inline constexpr qsizetype meeste = 500;
inline constexpr qsizetype langsteNaam = 200;
// An id goes back to the website unchanged, so a longer one is no class of ours rather than cut.
inline constexpr qsizetype langsteId = 200;

struct Klas {
    QString id;
    QString naam; // at most `langsteNaam` characters; a longer one ends in "…"
};

struct Uitkomst {
    bool ingelogd = false;
    QList<Klas> klassen;         // in the website's order, at most `meeste`
    std::optional<QString> open; // the class the website asks to preselect
};

// Reads `data.ingelogd`, `data.klassen` (objects with text "id" and "naam"; other entries are
// skipped) and `data.open.klasId`.
Uitkomst lees(const QJsonObject& data);

} // namespace Klaslijst
