#pragma once

#include "app/stuk.h"
#include "drawing/baas.h"
#include "drawing/geschiedenis.h"
#include "platform/schermen.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class Laag;

// The one owner of the drawing state: the chosen tool, the ink colour, the
// overlays of all screens and the undo history. Every control changes that
// state through these operations, and `veranderd` tells the toolbar to follow.
class Gereedschap : public QObject, public Baas {
    Q_OBJECT
public:
    using Stap = ::Stap;
    using SchermBron = std::function<QList<Scherm>()>;

    static Gereedschap& shared();

    // `schermen` gives the current screens (Qt's by default); `argumenten` the command line.
    explicit Gereedschap(SchermBron schermen = Schermen::lijst,
                         QStringList argumenten = {}, QObject* ouder = nullptr);
    ~Gereedschap() override;

    // The palette, index 0 first.
    static const QList<QColor>& kleuren();

    Stuk gekozen() const override { return gekozen_; }
    int kleurNr() const { return kleurNr_; }
    const QList<Laag*>& lagen() const { return lagen_; }
    bool verborgen() const { return verborgen_; }
    const QList<Stap>& terug() const { return geschiedenis_.terug(); }
    const QList<Stap>& opnieuw() const { return geschiedenis_.opnieuw(); }
    QColor penKleur() const override { return kleuren()[kleurNr_]; }
    bool heeftInkt() const;

    void start();
    void kies(Stuk stuk) override;
    void volgendeKleur();
    void zetVerborgen(bool verborgen);
    void wisAlles();
    void maakLagen();
    // The application was opened again while running: bring everything back.
    void heropen();

    void onthoud(const Stap& stap) override;
    void maakOngedaan();
    void doeOpnieuw();
    void knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) override;

Q_SIGNALS:
    // The state the toolbar shows changed: tool, colour, history, ink.
    void veranderd();
    // A selection was finished; the capture picks it up.
    void knipGevraagd(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm);

private:
    void pas();
    void volgSchermen();

    SchermBron schermen_;
    QStringList argumenten_;
    Stuk gekozen_ = Stuk::wijs;
    int kleurNr_ = 0;
    QList<Laag*> lagen_;
    bool verborgen_ = false;
    Geschiedenis geschiedenis_;
    bool schermenGevolgd_ = false;
};
