#include "platform/opslag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class QSettingsOpslag : public Opslag {
public:
    QSettingsOpslag() {
        const QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Brimvel", "Brimvel");
        pad_ = s.fileName();
        for (const QString& naam : s.allKeys())
            waarden_.insert(naam, s.value(naam));
    }
    QVariant lees(const QString& naam) const override { return waarden_.value(naam); }
    // Written through at once: a value the teacher or the updater relies on
    // must survive a crash or an abrupt end of the process.
    bool zet(const QString& naam, const QVariant& waarde) override {
        waarden_.insert(naam, waarde);
        return schrijf();
    }
    bool wis(const QString& naam) override {
        if (!waarden_.remove(naam)) return true; // not there, nothing to write
        return schrijf();
    }
    QString fout() const override { return fout_; }

private:
    bool schrijf() {
        QDir().mkpath(QFileInfo(pad_).absolutePath()); // a failure shows up below
        const QByteArray inhoud = alsTekst();
        if (inhoud.isNull()) return mislukt(QStringLiteral("no temporary file to write the settings in"));
        // Whole or not at all: the new file takes the old one's place only
        // once it is written. A read-only file stays as it is.
        QSaveFile bestand(pad_);
        if (!bestand.open(QIODevice::WriteOnly)) return mislukt(bestand.errorString());
        if (bestand.write(inhoud) != inhoud.size()) return mislukt(bestand.errorString());
        if (!bestand.commit()) return mislukt(bestand.errorString());
        fout_.clear();
        return true;
    }

    // Every value held, in QSettings' own file format: QSettings writes them
    // to a private file, never merging with what lies on disk now.
    QByteArray alsTekst() const {
        // Beside the settings file, not in TMPDIR: that one may belong to someone else.
        const QTemporaryDir map(QFileInfo(pad_).absolutePath() + QStringLiteral("/.Brimvel.conf-XXXXXX"));
        if (!map.isValid()) return {};
        const QString tijdelijk = map.filePath("Brimvel.conf");
        {
            QSettings s(tijdelijk, QSettings::IniFormat);
            for (auto i = waarden_.cbegin(); i != waarden_.cend(); ++i)
                s.setValue(i.key(), i.value());
            s.sync();
            if (s.status() != QSettings::NoError) return {};
        }
        QFile f(tijdelijk);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray uit = f.readAll();
        if (uit.isNull()) uit = ""; // nothing held: an empty file, not a failure
        return uit;
    }

    bool mislukt(const QString& waarom) {
        fout_ = pad_ + ": " + waarom;
        return false;
    }

    QString pad_;
    QVariantHash waarden_;
    QString fout_;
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
