#pragma once

#include <QString>
#include <QVariant>
#include <memory>

// Where the settings live: one store for the whole process. Brimvel's own store
// is the QSettings file (organisation and application "Brimvel"), read once,
// so a read never goes back to the file; tests put an in-memory store in its place.
// What the store holds is what counts: a settings file removed, emptied or
// damaged while Brimvel runs loses nothing, since every change writes all of
// it again, whole, in place of the old file.
class Opslag {
public:
    virtual ~Opslag() = default;
    // An invalid QVariant when nothing is stored under `naam`.
    virtual QVariant lees(const QString& naam) const = 0;
    // False when the change could not be written to disk (a read-only file or
    // folder, a folder in the file's place, a full disk); it still holds for
    // this run, and the next change that can be written takes it along.
    virtual bool zet(const QString& naam, const QVariant& waarde) = 0;
    virtual bool wis(const QString& naam) = 0;
    // Why the last write failed, naming the file.
    virtual QString fout() const { return {}; }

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
    bool zet(const QString& naam, const QVariant& waarde) override {
        waarden_.insert(naam, waarde);
        return true;
    }
    bool wis(const QString& naam) override {
        waarden_.remove(naam);
        return true;
    }

private:
    QVariantHash waarden_;
};
