#include "clip/knipper.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "clip/knipbeeld.h"
#include "clip/knipmaat.h"
#include "clip/paneel.h"
#include "clip/toestemming.h"
#include "drawing/keuzegebaar.h"
#include "platform/schermgreep.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

Knipper::Knipper(KnipBaas& baas, SchermGreep& greep, QObject* ouder)
    : Knipper(baas, greep, Opties{}, ouder) {}

Knipper::Knipper(KnipBaas& baas, SchermGreep& greep, Opties opties, QObject* ouder)
    : QObject(ouder), baas_(baas), greep_(greep), opties_(std::move(opties)) {
    if (!opties_.toon) {
        opties_.toon = [](const QString& beeld) { Paneel::toon(beeld); };
        eigenPaneel_ = true;
        bereidPaneelVoor(std::chrono::seconds(2)); // once the start is over
    }
    if (!opties_.vraagToestemming) opties_.vraagToestemming = [] { Toestemming::vraag(); };
}

void Knipper::bereidPaneelVoor(std::chrono::milliseconds over) {
    // The panel's widgets and window take tens of milliseconds to build: done
    // while nobody waits, mouse-up only gives the panel its clip and shows it.
    if (eigenPaneel_) QTimer::singleShot(over, this, [] { Paneel::bereidVoor(); });
}

int Knipper::kiesScherm(const QStringList& namen, const QString& naam) {
    if (namen.isEmpty()) return -1;
    const qsizetype i = namen.indexOf(naam);
    return i >= 0 ? int(i) : 0;
}

void Knipper::knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) {
    if (vorm.isEmpty()) return;
    const QRectF doos = Knipmaat::doos(vorm);
    // Whatever follows, a finished selection ends the selection tool: at once
    // when nothing is taken, else just after the first grab (see leg).
    if (!Knipmaat::grootGenoeg(doos)) {
        baas_.kies(Stuk::wijs);
        return;
    }
    if (!greep_.magOpnemen()) {
        baas_.kies(Stuk::wijs);
        opties_.vraagToestemming(); // the selection is dropped, not taken later
        return;
    }
    neem(doos, lasso ? std::optional(vorm) : std::nullopt, scherm);
}

QCoro::Task<> Knipper::neem(QRectF doos, std::optional<QList<QPointF>> lijn, Scherm scherm) {
    QPointer<Knipper> zelf(this);
    const Uitslag uitslag = co_await leg(doos, std::move(lijn), std::move(scherm));
    if (!zelf) co_return;
    if (uitslag.beeld) {
        opties_.toon(*uitslag.beeld);
        // The next one when the teacher is likely reading this one, not right after it is shown.
        bereidPaneelVoor(std::chrono::milliseconds(1500));
        Q_EMIT klaar(*uitslag.beeld);
        co_return;
    }
    Log::schrijf("Knippen mislukt: " + uitslag.fout);
    // A session that will not show us the screen gets the explanation, not a retry.
    if (uitslag.geweigerd)
        opties_.vraagToestemming();
    else
        baas_.meld(Taal::t("nietGelukt"));
    Q_EMIT klaar(QString());
}

QCoro::Task<Knipper::Uitslag> Knipper::leg(QRectF doos, std::optional<QList<QPointF>> lijn, Scherm scherm) {
    QPointer<Knipper> zelf(this);
    QPointer<QScreen> doel = scherm.qt;
    if (!doel) {
        const QList<QScreen*> qt = QGuiApplication::screens();
        QStringList namen;
        for (QScreen* s : qt)
            namen << s->name();
        const int i = kiesScherm(namen, scherm.naam);
        if (i < 0) {
            baas_.kies(Stuk::wijs);
            co_return Uitslag{{}, 1, false, "geen scherm om te knippen (fout 1)"};
        }
        doel = qt[i];
    }

    const QRect rechthoek = Knipmaat::snijRechthoek(doos, scherm.frame, scherm.schaal);
    // A box's edge lies just outside it: taken along, it tells whether the
    // screen shows the box as it was released.
    const int rand = lijn ? 0 : KeuzeGebaar::randPixels(scherm.schaal);
    const QRect gevraagd = rechthoek.adjusted(-rand - 1, -rand - 1, rand + 1, rand + 1);
    const auto neemFoto = [&] {
        greep_.rondreis();
        return doel ? greep_.grijp(doel, gevraagd) : SchermGreep::Foto{};
    };
    // Brimvel's windows over the area, in the picture's pixels.
    const QPointF hoek = doel ? QPointF(doel->geometry().topLeft()) : QPointF();
    const auto inBeeld = [&](const QRect& globaal, QPoint oorsprong) {
        const QRectF punten = QRectF(globaal).translated(-hoek);
        return QRectF(punten.topLeft() * scherm.schaal, punten.size() * scherm.schaal)
            .toAlignedRect()
            .translated(-oorsprong);
    };
    const auto randGetoond = [&](const SchermGreep::Foto& f, const QList<QRect>& afgedekt) {
        if (lijn) return true;
        QList<QRect> over;
        for (const QRect& r : afgedekt)
            over << inBeeld(r, f.oorsprong);
        return Knipbeeld::randGetoond(f.beeld, rechthoek.translated(-f.oorsprong), rand,
                                      KeuzeGebaar::randKleur(), over);
    };

    SchermGreep::Foto eerste = neemFoto();
    // Back to pointing only now. Changing the overlays' window flags makes Qt
    // read properties back from the X server, which first finishes whatever is
    // queued (the compositor drawing the drag's last frame); the grab waits for
    // that anyway, as it must see the box's edge. Before the grab the teacher
    // waited for that queue twice.
    baas_.kies(Stuk::wijs);
    if (!doel) co_return Uitslag{{}, 1, false, "het scherm is weg (fout 1)"};
    if (eerste.uitkomst == SchermGreep::Uitkomst::geweigerd) co_return Uitslag{{}, 0, true, eerste.fout};
    if (eerste.uitkomst != SchermGreep::Uitkomst::ok) co_return Uitslag{{}, 0, false, eerste.fout};

    // The toolbar and the notice go only where they lie over the area (or its
    // edge); the overlays stay as they are until the picture is taken.
    const QRectF randPunten = QRectF(gevraagd.topLeft() / scherm.schaal, gevraagd.size() / scherm.schaal);
    const QList<QRect> weg = baas_.verbergVoorOpname(randPunten.translated(hoek).toAlignedRect());
    QList<QRect> wegOpGebied;
    for (const QRect& r : weg) {
        const QRect b = inBeeld(r, eerste.oorsprong) & rechthoek.translated(-eerste.oorsprong);
        if (!b.isEmpty()) wegOpGebied << b;
    }
    SchermGreep::Foto foto = eerste;
    bool randGoed = randGetoond(eerste, weg);
    bool vensterWeg = wegOpGebied.isEmpty();
    QElapsedTimer sinds;
    sinds.start();
    std::chrono::milliseconds wacht = opties_.tussen;
    for (int poging = 0;
         (!randGoed || !vensterWeg) &&
         (poging < opties_.pogingen || std::chrono::milliseconds(sinds.elapsed()) < opties_.minstens);
         ++poging) {
        co_await QCoro::sleepFor(wacht);
        wacht = std::min(wacht * 2, std::max(opties_.langste, opties_.tussen));
        if (!zelf) co_return Uitslag{{}, 0, false, "afgebroken"};
        if (!doel) break;
        foto = neemFoto();
        if (foto.uitkomst != SchermGreep::Uitkomst::ok) break;
        randGoed = randGetoond(foto, {});
        // What lay under a window taken away looks different from the window.
        vensterWeg = foto.oorsprong == eerste.oorsprong &&
                     std::all_of(wegOpGebied.begin(), wegOpGebied.end(), [&](const QRect& deel) {
                         return !Knipbeeld::gelijk(foto.beeld, eerste.beeld, deel);
                     });
    }
    baas_.terugNaOpname();
    if (!doel) co_return Uitslag{{}, 1, false, "het scherm is weg (fout 1)"};
    if (foto.uitkomst == SchermGreep::Uitkomst::geweigerd) co_return Uitslag{{}, 0, true, foto.fout};
    if (foto.uitkomst != SchermGreep::Uitkomst::ok) co_return Uitslag{{}, 0, false, foto.fout};
    // Brimvel's own window still on the screen: no picture rather than one with it.
    // A box edge that never showed (another window over it) does not stop the clip.
    if (!vensterWeg) co_return Uitslag{{}, 0, false, "de knoppenbalk bleef in beeld"};

    // The cut as far as the picture reaches, and the outline placed on that same part.
    const QRect gesneden = rechthoek.intersected(QRect(foto.oorsprong, foto.beeld.size()));
    const std::optional<QImage> uitsnede = Knipbeeld::snij(foto.beeld, gesneden.translated(-foto.oorsprong));
    if (!uitsnede) co_return Uitslag{{}, 2, false, "de uitsnede is leeg (fout 2)"};
    const QRectF getoond = Knipmaat::doosVan(gesneden, scherm.frame, scherm.schaal);

    const std::optional<Knipbeeld::Knipsel> knipsel = Knipbeeld::maak(*uitsnede, getoond, lijn);
    if (!knipsel) co_return Uitslag{{}, 3, false, "geen trede van de ladder past in 150000 tekens (fout 3)"};
    co_return Uitslag{knipsel->tekst, 0, false, {}};
}
