#include "platform/opslag.h"

#include <QSettings>

namespace {

class QSettingsOpslag : public Opslag {
public:
    QSettingsOpslag() : s_(QSettings::NativeFormat, QSettings::UserScope, "Brimvel", "Brimvel") {}
    QVariant lees(const QString& naam) const override { return s_.value(naam); }
    // Written through at once: a value the teacher or the updater relies on
    // must survive a crash or an abrupt end of the process.
    void zet(const QString& naam, const QVariant& waarde) override {
        s_.setValue(naam, waarde);
        s_.sync();
    }
    void wis(const QString& naam) override {
        s_.remove(naam);
        s_.sync();
    }

private:
    QSettings s_;
};

Opslag* gekozen = nullptr;

} // namespace

Opslag& Opslag::proces() {
    if (gekozen) return *gekozen;
    static QSettingsOpslag eigen;
    return eigen;
}

std::unique_ptr<Opslag> Opslag::bestand() {
    return std::make_unique<QSettingsOpslag>();
}

void Opslag::gebruik(Opslag* opslag) {
    gekozen = opslag;
}
