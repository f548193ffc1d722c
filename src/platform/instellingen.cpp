/*
 * Reads and writes single keys through a new QSettings object on each call, in the native format
 * and user scope. Each write or removal is synced at once.
 */
#include "platform/instellingen.h"

#include <QSettings>
#include <cmath>

namespace {
QSettings opslag() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brimvel", "Brimvel");
}
} // namespace

namespace Instellingen {

std::optional<QString> tekst(const char* sleutel) {
    const QVariant v = opslag().value(sleutel);
    // Only a value stored as a string counts; a value of any other type reads as absent.
    if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

std::optional<double> getal(const char* sleutel) {
    const QVariant v = opslag().value(sleutel);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that does not convert to a number, or converts to infinity or NaN, reads as absent.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

void zet(const char* sleutel, const QVariant& waarde) {
    QSettings s = opslag();
    s.setValue(sleutel, waarde);
    s.sync();
}

void wis(const char* sleutel) {
    QSettings s = opslag();
    s.remove(sleutel);
    s.sync();
}

} // namespace Instellingen
