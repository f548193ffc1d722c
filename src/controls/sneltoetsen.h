#pragma once

#include "basis/doel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

class Bediening;
class SneltoetsGreep;

// One system-wide hot key: Control+Alt with `letter`. `toetsCode` is the key's
// position code as the Mac knows it (the same place on the keyboard); macOS only.
struct Actie {
    char letter;
    int toetsCode;
    std::function<void()> doe;
    Doel doel = Doel::wijs;
};
using Acties = QMap<quint32, Actie>;

// The nine hot keys by id, acting on `baas`.
Acties acties(Bediening& baas);

// Holds the hot keys for the life of the controller.
class Sneltoetsen : public QObject {
    Q_OBJECT
public:
    explicit Sneltoetsen(Bediening& baas, QObject* ouder = nullptr);
    ~Sneltoetsen() override;

    // Grabs every key of the table. A key that another program holds is
    // written to the log and left out; the others still work. When the
    // keyboard layout changes, the keys follow the letters.
    void registreer();
    // Runs the action of `id`; an unknown id does nothing.
    void druk(quint32 id);

    // The hot keys another program holds now, in table order.
    QList<Actie> bezet() const;

signals:
    // Keys that were free are held by another program since a layout change.
    void nieuwBezet();

private:
    void neemOp(const QList<quint32>& geweigerd);

    Acties acties_;
    QList<quint32> bezet_;
    std::unique_ptr<SneltoetsGreep> greep_;
};
