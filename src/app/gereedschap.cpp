#include "app/gereedschap.h"

#include "app/opdrachtregel.h"
#include "app/straks.h"
#include "basis/kleuren.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "clip/paneel.h"
#include "controls/balk.h"
#include "controls/melding.h"
#include "controls/sneltoetsen.h"
#include "controls/statusmenu.h"
#include "drawing/laag.h"
#include "drawing/tekenvlak.h"
#include "platform/bovenwacht.h"
#include "platform/openbijinloggen.h"
#include "platform/platform.h"
#include "platform/schermwachter.h"
#include "platform/systeemvak.h"
#include "platform/toetsenbord.h"
#include "platform/venster.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>

Gereedschap& Gereedschap::shared() {
    static Gereedschap* een = new Gereedschap(Schermen::lijst, QCoreApplication::arguments());
    return *een;
}

Gereedschap::Gereedschap(SchermBron schermen, QStringList argumenten, Diensten diensten, QObject* ouder)
    : QObject(ouder), schermen_(std::move(schermen)), argumenten_(std::move(argumenten)),
      diensten_(std::move(diensten)), toetsenbord_([] {
          Log::schrijf(QStringLiteral("Toetsenbord niet te krijgen: Esc werkt pas weer na een ander stuk"));
      }) {}

Gereedschap::~Gereedschap() {
    bovenwacht_.reset();
    delete melding_;
    balk_.reset();
    icoon_.reset();
    haken_.reset();
    schermWachter_.reset();
    lagen_.ruimOp();
}

const QList<QColor>& Gereedschap::kleuren() {
    return Kleuren::pen();
}

void Gereedschap::pas() {
    if (balk_) balk_->pas();
    Q_EMIT veranderd();
}

QList<QWidget*> Gereedschap::bovenop() const {
    QList<QWidget*> vensters;
    for (Laag* l : lagen())
        if (l->isVisible()) vensters.append(l);
    // The send panel floats above the overlays, the toolbar and notice above all.
    if (PaneelVenster* paneel = Paneel::venster(); paneel && paneel->isVisible()) vensters.append(paneel);
    if (QWidget* vraag = QApplication::activeModalWidget(); vraag && vraag->isVisible())
        vensters.append(vraag);
    if (balk_ && balk_->isVisible()) vensters.append(balk_.get());
    if (melding_) vensters.append(melding_);
    return vensters;
}

void Gereedschap::legBovenop(bool lagenOok) {
    // The window manager stacks the send panel and the permission alert; the
    // overlays, which it does not, then go just beneath them, so that the ink
    // never covers them, and stay above everything else. Raising a full-screen
    // overlay, even one on top already, has a compositor draw the whole screen
    // again: left out where the overlays have not moved.
    QWidget* bovenInkt = nullptr;
    if (PaneelVenster* paneel = Paneel::venster(); paneel && paneel->isVisible()) bovenInkt = paneel;
    if (QWidget* vraag = QApplication::activeModalWidget(); vraag && vraag->isVisible()) bovenInkt = vraag;
    for (QWidget* w : bovenop())
        if (!qobject_cast<Laag*>(w) || (lagenOok && !bovenInkt)) w->raise();
    if (bovenInkt)
        for (Laag* l : lagen())
            if (l->isVisible()) Venster::legOnder(l, bovenInkt);
}

void Gereedschap::start() {
    startBalk();
    startVerder();
}

void Gereedschap::startBalk() {
    // Started hidden, nothing is shown, not even for a moment: the state is
    // hidden before the first window exists.
    verborgen_ = argumenten_.contains("--stil");
    balk_ = std::make_unique<Balk>(*this, schermen_(),
                                   Balk::Elders{[this] {
                                                    if (diensten_.gereedschapVenster)
                                                        diensten_.gereedschapVenster();
                                                },
                                                [this] { digibord(); },
                                                [this](const QRect& bij) {
                                                    if (icoon_) icoon_->openBij(bij);
                                                }});
    // Without a tray host the toolbar offers the menu with a button of its own: known now, by a
    // quick look that the status icon confirms once it exists, so the toolbar does not change
    // size once it is on screen.
    if (!diensten_.systeemvak) diensten_.systeemvak = Platform::systeemvak();
    balk_->zetMenuKnop(!diensten_.systeemvak->opEersteGezicht());
    if (!verborgen_) balk_->show();
}

void Gereedschap::startVerder() {
    // The overlays are mapped over the toolbar; maakLagen() puts it back on top.
    maakLagen();
    maakIcoon();
    sneltoetsen();
    volgSchermen();
    bovenwacht_ = std::make_unique<Bovenwacht>([this] { return bovenop(); }, [this] { legBovenop(); });
    legBovenop();

    if (verborgen_) return;
    // Keys another program holds matter more than the reminder of the one that hides.
    if (!haken_->bezet().isEmpty())
        meldBezet();
    else
        meld(Taal::t("sneltoets"));
}

void Gereedschap::meldBezet() {
    if (melding_) melding_->close();
    // Long enough to read a few lines and write down a command.
    melding_ = new Melding(bezetTekst(haken_->bezet()), schermen_(), std::chrono::seconds(15));
}

void Gereedschap::digibord() {
    if (diensten_.digibord) diensten_.digibord();
}

void Gereedschap::maakIcoon() {
    // The entry is named as the installed desktop entry, as desktops expect.
    if (!diensten_.autostart) diensten_.autostart = Platform::openBijInloggen("brimvel");
    if (QString fout; !diensten_.autostart->werkBij(&fout)) Log::schrijf("Openen bij inloggen: " + fout);
    icoon_ = std::make_unique<Statusmenu>(*this,
                                          MenuDiensten{
                                              .gereedschapVenster = diensten_.gereedschapVenster,
                                              .digibord = [this] { digibord(); },
                                              .inloggen = diensten_.inloggen,
                                              .bijwerker = diensten_.bijwerker,
                                              .stop = diensten_.stop,
                                          },
                                          *diensten_.autostart, *diensten_.systeemvak);
    // A tray host that came or went since the toolbar was built.
    balk_->zetMenuKnop(!icoon_->inSysteemvak());
    connect(icoon_.get(), &Statusmenu::systeemvakVeranderd, this,
            [this](bool beschikbaar) { balk_->zetMenuKnop(!beschikbaar); });
}

void Gereedschap::sneltoetsen() {
    haken_ = std::make_unique<Sneltoetsen>(*this);
    haken_->registreer();
    connect(haken_.get(), &Sneltoetsen::nieuwBezet, this, [this] { meldBezet(); });
}

Melding* Gereedschap::melding() const {
    return melding_;
}

QList<QRect> Gereedschap::bovenPaneel() const {
    if (balk_ && balk_->isVisible()) return {balk_->frameGeometry()};
    return {};
}

void Gereedschap::meld(const QString& tekst) {
    if (melding_) melding_->close();
    melding_ = new Melding(tekst, schermen_());
}

void Gereedschap::volgSchermen() {
    if (!schermWachter_)
        schermWachter_ = std::make_unique<SchermWachter>([this] { maakLagen(); },
                                                         [this] {
                                                             if (balk_) balk_->volg(schermen_());
                                                         });
}

void Gereedschap::kies(Stuk stuk) {
    // Also while hidden: choosing a tool brings the toolbar back to the front.
    // A selection tool needs an overlay to select on: it brings Brimvel back
    // as a whole, every overlay too, so the next hide hides.
    if (verborgen_ && isKeuze(stuk) && stuk != gekozen_) {
        verborgen_ = false;
        lagen_.toon();
    }
    zetStuk(stuk);
    if (balk_) balk_->show();
    // Back to pointing the overlays only let clicks through: they need not come forward.
    legBovenop(gekozen_ != Stuk::wijs);
}

void Gereedschap::zetStuk(Stuk stuk) {
    gekozen_ = (stuk == gekozen_) ? Stuk::wijs : stuk;
    lagen_.pasAan(gekozen_);
    if (isKeuze(gekozen_)) {
        // The send panel that may follow the clip gives the keyboard back to
        // the program that has it now.
        Toetsenbord::onthoud();
        // The overlay under the pointer takes the keys, so Escape reaches it.
        if (Laag* doel = lagen_.onder(QCursor::pos())) {
            doel->show();
            toetsenbord_.neem(doel->vlak(), [this] { return isKeuze(gekozen_); });
        }
    } else {
        toetsenbord_.geefTerug();
    }
    pas();
}

void Gereedschap::volgendeKleur() {
    kleurNr_ = (kleurNr_ + 1) % int(kleuren().size());
    if (gekozen_ != Stuk::pen)
        kies(Stuk::pen);
    else
        pas();
}

void Gereedschap::zetVerborgen(bool verborgen) {
    verborgen_ = verborgen;
    // Back to pointing without bringing the toolbar forward first: hiding
    // must not show anything on its way.
    if (verborgen) zetStuk(Stuk::wijs);
    if (verborgen)
        lagen_.verberg();
    else
        lagen_.toon();
    if (balk_) balk_->setVisible(!verborgen);
    legBovenop();
}

void Gereedschap::heropen() {
    verborgen_ = false;
    lagen_.toon();
    if (balk_) balk_->show();
    legBovenop();
}

void Gereedschap::wisAlles() {
    for (Laag* l : lagen()) {
        if (l->vlak()->strepen().isEmpty()) continue;
        geschiedenis_.onthoud({Stap::Soort::eraf, l->vlak(), l->vlak()->neemAlles()});
        pas();
    }
}

void Gereedschap::maakLagen() {
    const QList<Scherm> schermen = schermen_();
    lagen_.bouw(schermen, *this, verborgen_, &geschiedenis_);
    if (balk_) balk_->volg(schermen); // also off a panel that came or grew
    geschiedenis_.ruimOp();           // steps of surfaces that went with their ink
    pas();
    legBovenop(); // the new overlays were mapped over the toolbar and the notice
}

void Gereedschap::onthoud(const Stap& stap) {
    geschiedenis_.onthoud(stap);
    pas();
}

void Gereedschap::maakOngedaan() {
    if (geschiedenis_.maakOngedaan()) pas();
}

void Gereedschap::doeOpnieuw() {
    if (geschiedenis_.doeOpnieuw()) pas();
}

QList<QRect> Gereedschap::verbergVoorOpname(const QRect& gebied) {
    // The overlays show nothing of the selection on the area grabbed: they stay
    // as they are, so that no repaint can bring an older look back to it.
    for (Laag* l : lagen())
        if (l->updatesEnabled()) {
            l->setUpdatesEnabled(false);
            opnameVast_.append(l);
        }
    QList<QRect> weg;
    opnameWeg_.clear();
    for (QWidget* w : {static_cast<QWidget*>(balk_.get()), static_cast<QWidget*>(melding_.data())})
        if (w && w->isVisible() && w->frameGeometry().intersects(gebied)) {
            weg.append(w->frameGeometry());
            w->hide();
            opnameWeg_.append(w);
        }
    return weg;
}

void Gereedschap::terugNaOpname() {
    for (const QPointer<QWidget>& w : std::exchange(opnameWeg_, {}))
        if (w) w->show();
    legBovenop(false); // the overlays stayed where they were

    // The overlays drop the selection's dim once the send panel that follows
    // the grab has been drawn: the teacher waits for the panel, not for every
    // overlay to be repainted before it.
    QTimer::singleShot(0, this, [vast = std::exchange(opnameVast_, {})] {
        const auto los = [vast] {
            for (const QPointer<QWidget>& l : vast)
                if (l) l->setUpdatesEnabled(true);
        };
        PaneelVenster* paneel = Paneel::venster();
        if (paneel && paneel->isVisible())
            Straks::naEersteBeeld(paneel, los, 300);
        else
            los();
    });
}

void Gereedschap::knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) {
    Q_EMIT knipGevraagd(vorm, lasso, scherm);
    if (diensten_.knip) diensten_.knip(vorm, lasso, scherm);
}
