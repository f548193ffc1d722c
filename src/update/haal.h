#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QNetworkAccessManager;

// What brimvel-haal does: one HTTP GET streamed into one file. It runs as a process of its own so
// that Brimvel itself does not load Qt Network for the few fetches of its updater.
namespace Haal {

// What one fetch writes at most without `--hooguit`.
inline constexpr qint64 standaardHooguit = qint64(32) << 20;

struct Opdracht {
    std::chrono::milliseconds wachttijd; // a transfer that stalls this long fails
    QUrl url;                            // http or https
    QString bestand;                     // created or truncated
    qint64 hooguit = standaardHooguit;   // a longer answer fails, and nothing of it is kept
};

// The arguments after the program's name: `--wachttijd <ms> [--hooguit <bytes>] <url> <file>`.
// The reason when they are no valid call.
std::variant<Opdracht, QString> lees(const QStringList& argumenten);

// The call as the usage line shows it.
inline constexpr const char* gebruik =
    "gebruik: brimvel-haal --wachttijd <ms> [--hooguit <bytes>] <url> <bestand>";

// Fetches `o.url` into `o.bestand` and then calls `klaar` once: with nothing when an answer came
// (an HTTP error status is an answer too; whoever reads the file judges its body), otherwise
// with the reason (Qt's description, the file's, or that the answer is too long); the file is
// then removed.
void haal(QNetworkAccessManager& net, const Opdracht& o, std::function<void(std::optional<QString>)> klaar);

} // namespace Haal
