#pragma once

#include "app/diensten.h"
#include "basis/stuk.h"
#include "clip/knipbaas.h"
#include "controls/bediening.h"
#include "drawing/baas.h"
#include "drawing/geschiedenis.h"
#include "drawing/lagen.h"
#include "platform/schermen.h"
#include "platform/toetsenbordgreep.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class Balk;
class Bovenwacht;
class Laag;
class Melding;
class SchermWachter;
class Sneltoetsen;
class Statusmenu;

// The one owner of the drawing state: the chosen tool, the ink colour, the
// overlays of all screens and the undo history. Every control changes that
// state through these operations, after which the toolbar follows (`veranderd`
// tells anyone else who shows that state).
class Gereedschap : public QObject, public Baas, public Bediening, public KnipBaas {
    Q_OBJECT
public:
    using Stap = ::Stap;
    using SchermBron = std::function<QList<Scherm>()>;

    static Gereedschap& shared();
    // Hands the application's services to the shared controller; before start().
    void zetDiensten(Diensten diensten) { diensten_ = std::move(diensten); }

    // `schermen` gives the current screens (Qt's by default); `argumenten` the
    // command line; `diensten` what the controller starts outside the drawing state.
    explicit Gereedschap(SchermBron schermen = Schermen::lijst, QStringList argumenten = {},
                         Diensten diensten = {}, QObject* ouder = nullptr);
    ~Gereedschap() override;

    // The palette, index 0 first.
    static const QList<QColor>& kleuren();

    Stuk gekozen() const override { return gekozen_; }
    int kleurNr() const { return kleurNr_; }
    const QList<Laag*>& lagen() const { return lagen_.lijst(); }
    bool verborgen() const override { return verborgen_; }
    const QList<Stap>& terug() const { return geschiedenis_.terug(); }
    const QList<Stap>& opnieuw() const { return geschiedenis_.opnieuw(); }
    bool kanTerug() const override { return !terug().isEmpty(); }
    bool kanOpnieuw() const override { return !opnieuw().isEmpty(); }
    QColor penKleur() const override { return kleuren()[kleurNr_]; }
    bool heeftInkt() const override { return lagen_.heeftInkt(); }
    Balk* balk() const { return balk_.get(); }
    // The menu, in the tray and from the toolbar; none before start().
    Statusmenu* icoon() const { return icoon_.get(); }
    // The notice on screen, if any.
    Melding* melding() const;
    // Frames of the windows that float above the send panel and take clicks: the shown toolbar.
    QList<QRect> bovenPaneel() const;

    // Everything at once: the toolbar, then the rest.
    void start();
    // The toolbar alone, shown unless started hidden; what it needs first and so comes first.
    void startBalk();
    // After startBalk(): the overlays, the menu and tray icon, the hot keys, the screen
    // watcher, and last the start-up notice.
    void startVerder();
    void kies(Stuk stuk) override;
    void volgendeKleur() override;
    void zetVerborgen(bool verborgen) override;
    void wisAlles() override;
    void maakLagen();
    // The application was opened again while running: bring everything back.
    void heropen();
    // Shows an already translated text for a few seconds; a newer one replaces it.
    void meld(const QString& tekst) override;
    // Toolbar and notice leave the screen while a clip is grabbed, and come back.
    QList<QRect> verbergVoorOpname(const QRect& gebied) override;
    void terugNaOpname() override;

    void onthoud(const Stap& stap) override;
    void maakOngedaan() override;
    void doeOpnieuw() override;
    // Brings an open board tab to the front, or opens the board page.
    void digibord();
    void knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) override;

Q_SIGNALS:
    // The state the toolbar shows changed: tool, colour, history, ink.
    void veranderd();
    // A selection was finished; the capture picks it up.
    void knipGevraagd(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm);

private:
    void pas();
    void maakIcoon();
    void sneltoetsen();
    void meldBezet();
    void volgSchermen();
    // kies() without bringing the toolbar forward.
    void zetStuk(Stuk stuk);
    // The shown overlays, toolbar and notice, lowest first: the toolbar and the
    // notice float above the overlays, and all of them above other programs.
    QList<QWidget*> bovenop() const;
    // X11 keeps no window levels, so they are raised in that order.
    void legBovenop(bool lagenOok = true);

    SchermBron schermen_;
    QStringList argumenten_;
    Diensten diensten_;
    Stuk gekozen_ = Stuk::wijs;
    int kleurNr_ = 0;
    Lagen lagen_;
    bool verborgen_ = false;
    Geschiedenis geschiedenis_;
    std::unique_ptr<Balk> balk_;
    std::unique_ptr<Statusmenu> icoon_;
    std::unique_ptr<Sneltoetsen> haken_;
    QPointer<Melding> melding_;
    // The clip tools take every key (for Escape) without taking the focus.
    ToetsenbordGreep toetsenbord_;
    std::unique_ptr<Bovenwacht> bovenwacht_;
    std::unique_ptr<SchermWachter> schermWachter_;
    QList<QPointer<QWidget>> opnameWeg_;  // what the grab took off the screen
    QList<QPointer<QWidget>> opnameVast_; // overlays kept as they are for the grab
};
