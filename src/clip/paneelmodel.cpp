#include "clip/paneelmodel.h"

#include "basis/instellingen.h"
#include "basis/log.h"
#include "basis/taal.h"
#include "clip/klaslijst.h"
#include "clip/knipmaat.h"

#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>

PaneelModel::PaneelModel(QString beeld, Website& website, Melder melder, QObject* ouder)
    : QObject(ouder), website_(website), melder_(std::move(melder)), beeld_(std::move(beeld)) {
    if (!melder_) melder_ = [](const QString&) {};
}

template <typename T> void PaneelModel::zet(T& veld, const T& waarde) {
    if (veld == waarde) return;
    veld = waarde;
    Q_EMIT veranderd();
}

void PaneelModel::zetKlas(const QString& id) {
    zet(klas_, id);
}
void PaneelModel::zetAanwijzing(const QString& tekst) {
    zet(aanwijzing_, tekst);
}
void PaneelModel::zetVraagOpen(bool open) {
    if (open) zet(vraagOpen_, true);
}
void PaneelModel::zetVraagSoort(const QString& soort) {
    zet(vraagSoort_, soort);
}
void PaneelModel::zetAntwoord(const QString& tekst) {
    zet(antwoord_, tekst);
}

PaneelModel::Lading PaneelModel::lees(const std::optional<Website::Antwoord>& antwoord,
                                      const std::optional<QString>& bewaard) {
    // No reply at all says nothing about the login: the teacher is told the website
    // did not answer. Of a reply only the body counts, not its status.
    if (!antwoord) return {Stand::geenAntwoord, {}, {}};
    if (!antwoord->data) return {Stand::uit, {}, {}};
    const Klaslijst::Uitkomst lijst = Klaslijst::lees(*antwoord->data);
    if (!lijst.ingelogd) return {Stand::uit, {}, {}};

    QList<Klas> klassen;
    for (const Klaslijst::Klas& k : lijst.klassen)
        klassen.append({k.id, k.naam});
    if (klassen.isEmpty()) return {Stand::geenKlas, {}, {}};

    const auto bekend = [&](const QString& id) {
        return std::any_of(klassen.begin(), klassen.end(), [&](const Klas& k) { return k.id == id; });
    };
    QString klas = klassen.first().id;
    if (lijst.open)
        klas = *lijst.open; // also when it is not among the classes
    else if (bewaard && bekend(*bewaard))
        klas = *bewaard;
    return {Stand::klaar, klassen, klas};
}

void PaneelModel::laad() {
    const quint64 nr = ++lading_;
    // A failure of a send before a login says nothing about the new session.
    loginNodig_ = false;
    fout_ = false;
    status_.clear();
    stand_ = Stand::laden;
    Q_EMIT veranderd();
    QTimer::singleShot(geduld_, this, [this, nr] {
        if (nr != lading_ || stand_ != Stand::laden) return;
        geenAntwoord("Klassen laden");
        stand_ = Stand::geenAntwoord;
        Q_EMIT veranderd();
    });
    laadTaak(nr);
}

void PaneelModel::geenAntwoord(const QString& wat) {
    Log::schrijf(wat + ": " + Taal::site() + " gaf binnen " +
                 QString::number(std::chrono::duration<double>(geduld_).count()) + " s geen antwoord");
}

QCoro::Task<> PaneelModel::laadTaak(quint64 nr) {
    QPointer<PaneelModel> zelf(this);
    const std::optional<Website::Antwoord> antwoord =
        co_await website_.api("GET", Website::extensiePad, std::nullopt);
    // Only the load started last decides: an older one may carry the state before a login.
    // A reply that comes after the panel stopped waiting still counts.
    if (!zelf || nr != lading_) co_return;
    const Lading lading = lees(antwoord, Instellingen::lees(Instellingen::klas));
    if (lading.stand == Stand::geenAntwoord && stand_ == Stand::geenAntwoord) co_return; // said already
    if (lading.stand == Stand::geenAntwoord) Log::schrijf("Klassen laden: geen antwoord van " + Taal::site());
    if (lading.stand == Stand::klaar) {
        klassen_ = lading.klassen;
        klas_ = lading.klas;
    } else if (lading.stand == Stand::geenKlas) {
        klassen_.clear();
    }
    stand_ = lading.stand;
    Q_EMIT veranderd();
}

QJsonObject PaneelModel::body(Soort soort, const QString& klas, const QString& beeld,
                              const QString& aanwijzing, const QString& vraagSoort, const QString& antwoord) {
    QJsonObject b{{"klasId", klas}, {"beeld", beeld}, {"aanwijzing", aanwijzing}, {"kijken", false}};
    switch (soort) {
    case Soort::wisbord:
        break;
    case Soort::kijk:
        b.insert("kijken", true);
        break;
    case Soort::vraag:
        b.insert("vraag", QJsonObject{{"soort", vraagSoort}, {"antwoord", antwoord}});
        break;
    }
    return b;
}

QString PaneelModel::foutTekst(const std::optional<Website::Antwoord>& antwoord) {
    return Taal::t(antwoord && antwoord->status == 401 ? "nietIngelogd" : "nietGelukt");
}

QString PaneelModel::meldSleutel(Soort soort) {
    switch (soort) {
    case Soort::wisbord:
        return "staatAlsWisbordje";
    case Soort::kijk:
        return "staatOpScherm";
    case Soort::vraag:
        return "staatAlsVraag";
    }
    return {};
}

QString PaneelModel::naam(Soort soort) {
    switch (soort) {
    case Soort::wisbord:
        return "wisbord";
    case Soort::kijk:
        return "kijk";
    case Soort::vraag:
        return "vraag";
    }
    return {};
}

void PaneelModel::stuur(Soort soort, std::function<void()> sluit) {
    if (bezig_) return;
    // Remembered before sending: a failed send still keeps the class.
    Instellingen::zet(Instellingen::klas, klas_);
    const quint64 nr = ++zending_;
    bezig_ = true;
    fout_ = false;
    loginNodig_ = false;
    status_ = Taal::t("sturen");
    Q_EMIT veranderd();
    QTimer::singleShot(geduld_, this, [this, nr] {
        if (nr != zending_ || !bezig_) return;
        geenAntwoord("Sturen");
        bezig_ = false;
        fout_ = true;
        status_ = Taal::t("geenAntwoord");
        Q_EMIT veranderd();
    });
    stuurTaak(nr, soort, body(soort, klas_, beeld_, aanwijzing_, vraagSoort_, antwoord_), std::move(sluit));
}

QCoro::Task<> PaneelModel::stuurTaak(quint64 nr, Soort soort, QJsonObject body, std::function<void()> sluit) {
    QPointer<PaneelModel> zelf(this);
    // The notice must still show when the panel is gone by the time the reply comes.
    const Melder melder = melder_;
    const std::optional<Website::Antwoord> antwoord =
        co_await website_.api("POST", Website::extensiePad, std::move(body));
    const bool gelukt = antwoord && antwoord->ok;
    // The class has it, also when the panel stopped waiting or was closed: the teacher hears so.
    if (gelukt) melder(Taal::t(meldSleutel(soort)));
    // A later send reports its own outcome.
    if (!zelf || nr != zending_) co_return;
    const bool opgegeven = !bezig_;
    bezig_ = false;
    if (gelukt) {
        Q_EMIT veranderd();
        if (sluit) sluit();
        co_return;
    }
    // Still no reply once the panel gave up: it has said so already.
    if (!antwoord && opgegeven) co_return;
    fout_ = true;
    status_ = foutTekst(antwoord);
    loginNodig_ = antwoord && antwoord->status == 401;
    Q_EMIT veranderd();
}

bool PaneelModel::kopieer(const std::function<void()>& sluit) {
    const std::optional<QByteArray> jpeg = Knipmaat::jpegVan(beeld_);
    if (!jpeg) return false;
    const QImage beeld = QImage::fromData(*jpeg, "JPEG");
    if (beeld.isNull()) return false;
    // The clipboard keeps its own copy: it stays after the panel closes.
    QGuiApplication::clipboard()->setImage(beeld, QClipboard::Clipboard);
    melder_(Taal::t("gekopieerd"));
    if (sluit) sluit();
    return true;
}

void PaneelModel::login() {
    website_.inloggen([zelf = QPointer<PaneelModel>(this)] {
        if (!zelf) return;
        Q_EMIT zelf->terugVanInloggen();
        zelf->laad();
    });
    // The website calls back only for a login window it opened now; one that was open
    // already is only brought forward.
    if (!speurt_) speurLogin();
}

QCoro::Task<> PaneelModel::speurLogin() {
    QPointer<PaneelModel> zelf(this);
    speurt_ = true;
    while (true) {
        co_await QCoro::sleepFor(speurTijd_);
        if (!zelf) co_return;
        if (dicht_ || !wachtOpLogin()) break;
        if (stand_ == Stand::laden) continue; // a load under way answers the question itself
        const quint64 nr = lading_;
        const std::optional<Website::Antwoord> antwoord =
            co_await website_.api("GET", Website::extensiePad, std::nullopt);
        if (!zelf) co_return;
        if (dicht_ || !wachtOpLogin()) break;
        if (nr != lading_) continue;
        const Stand stand = lees(antwoord, std::nullopt).stand;
        if (stand == Stand::klaar || stand == Stand::geenKlas) {
            laad();
            break;
        }
    }
    speurt_ = false;
}
