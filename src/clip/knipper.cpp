#include "clip/knipper.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "clip/knipbeeld.h"
#include "clip/knipmaat.h"
#include "clip/paneel.h"
#include "clip/toestemming.h"
#include "platform/schermgreep.h"

#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

Knipper::Knipper(KnipBaas& baas, SchermGreep& greep, QObject* ouder)
    : Knipper(baas, greep, Opties{}, ouder) {}

Knipper::Knipper(KnipBaas& baas, SchermGreep& greep, Opties opties, QObject* ouder)
    : QObject(ouder), baas_(baas), greep_(greep), opties_(std::move(opties)) {
    if (!opties_.toon) opties_.toon = [](const QString& beeld) { Paneel::toon(beeld); };
    if (!opties_.vraagToestemming) opties_.vraagToestemming = [] { Toestemming::vraag(); };
}

int Knipper::kiesScherm(const QStringList& namen, const QString& naam) {
    if (namen.isEmpty()) return -1;
    const qsizetype i = namen.indexOf(naam);
    return i >= 0 ? int(i) : 0;
}

void Knipper::knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm) {
    if (vorm.isEmpty()) return;
    const QRectF doos = Knipmaat::doos(vorm);
    // Whatever follows, a finished selection ends the selection tool.
    baas_.kies(Stuk::wijs);
    if (!Knipmaat::grootGenoeg(doos)) return;
    if (!greep_.magOpnemen()) {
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
        if (i < 0) co_return Uitslag{{}, 1, false, "geen scherm om te knippen (fout 1)"};
        doel = qt[i];
    }

    const QRect rechthoek = Knipmaat::snijRechthoek(doos, scherm.frame, scherm.schaal);

    // Toolbar and notice off the screen, the overlays painted without the
    // selection's dim; once the X server has that, the compositor needs a moment
    // to show it.
    baas_.verbergVoorOpname();
    greep_.rondreis();
    co_await QCoro::sleepFor(opties_.wacht);
    if (!zelf) co_return Uitslag{{}, 0, false, "afgebroken"};
    greep_.rondreis();
    SchermGreep::Foto foto = doel ? greep_.grijp(doel, rechthoek) : SchermGreep::Foto{};
    baas_.terugNaOpname();
    if (!doel) co_return Uitslag{{}, 1, false, "het scherm is weg (fout 1)"};
    if (foto.uitkomst == SchermGreep::Uitkomst::geweigerd) co_return Uitslag{{}, 0, true, foto.fout};
    if (foto.uitkomst != SchermGreep::Uitkomst::ok) co_return Uitslag{{}, 0, false, foto.fout};

    const std::optional<QImage> uitsnede = Knipbeeld::snij(foto.beeld, rechthoek.translated(-foto.oorsprong));
    if (!uitsnede) co_return Uitslag{{}, 2, false, "de uitsnede is leeg (fout 2)"};

    const std::optional<Knipbeeld::Knipsel> knipsel = Knipbeeld::maak(*uitsnede, doos, lijn);
    if (!knipsel) co_return Uitslag{{}, 3, false, "geen trede van de ladder past in 150000 tekens (fout 3)"};
    co_return Uitslag{knipsel->tekst, 0, false, {}};
}
