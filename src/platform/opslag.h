#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// Where the settings live: one store for the whole process. Brimvel's own store
// is QSettings (organisation and application "Brimvel"), opened once, so a
// read never goes back to the file; tests put an in-memory store in its place.
class Opslag {
public:
    virtual ~Opslag() = default;
    // An invalid QVariant when nothing is stored under `naam`.
    virtual QVariant lees(const QString& naam) const = 0;
    virtual void zet(const QString& naam, const QVariant& waarde) = 0;
    virtual void wis(const QString& naam) = 0;

    // The store in use.
    static Opslag& proces();
    // Brimvel's own store on disk, opened anew where the settings path points
    // now; the store in use is one of these, opened at its first read.
    static std::unique_ptr<Opslag> bestand();
    // Puts `opslag` in place of the store in use (nullptr: back to QSettings);
    // the caller keeps ownership.
    static void gebruik(Opslag* opslag);
};

// A store that forgets everything at the end of the process.
class GeheugenOpslag : public Opslag {
public:
    QVariant lees(const QString& naam) const override { return waarden_.value(naam); }
    void zet(const QString& naam, const QVariant& waarde) override { waarden_.insert(naam, waarde); }
    void wis(const QString& naam) override { waarden_.remove(naam); }

private:
    QVariantHash waarden_;
};
