#include "clip/paneelmodel.h"

#include "basis/instellingen.h"
#include "basis/taal.h"
#include "clip/knipmaat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPointer>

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
    // Only the body counts: a load reply's status is not looked at.
    if (!antwoord || !antwoord->data) return {Stand::uit, {}, {}};
    const QJsonObject& data = *antwoord->data;
    if (!(data.value("ingelogd").isBool() && data.value("ingelogd").toBool())) return {Stand::uit, {}, {}};

    QList<Klas> klassen;
    for (const QJsonValue& v : data.value("klassen").toArray()) {
        const QJsonObject k = v.toObject();
        if (k.value("id").isString() && k.value("naam").isString())
            klassen.append({k.value("id").toString(), k.value("naam").toString()});
    }
    if (klassen.isEmpty()) return {Stand::geenKlas, {}, {}};

    const auto bekend = [&](const QString& id) {
        return std::any_of(klassen.begin(), klassen.end(), [&](const Klas& k) { return k.id == id; });
    };
    QString klas = klassen.first().id;
    const QJsonValue open = data.value("open").toObject().value("klasId");
    if (open.isString())
        klas = open.toString(); // also when it is not among the classes
    else if (bewaard && bekend(*bewaard))
        klas = *bewaard;
    return {Stand::klaar, klassen, klas};
}

void PaneelModel::laad() {
    laadTaak();
}

QCoro::Task<> PaneelModel::laadTaak() {
    QPointer<PaneelModel> zelf(this);
    zet(stand_, Stand::laden);
    const std::optional<Website::Antwoord> antwoord =
        co_await website_.api("GET", Website::extensiePad, std::nullopt);
    if (!zelf) co_return;
    const Lading lading = lees(antwoord, Instellingen::lees(Instellingen::klas));
    if (lading.stand == Stand::klaar) {
        klassen_ = lading.klassen;
        klas_ = lading.klas;
    } else if (lading.stand == Stand::geenKlas) {
        klassen_.clear();
    }
    stand_ = lading.stand;
    Q_EMIT veranderd();
}

QJsonObject PaneelModel::body(const QString& soort, const QString& klas, const QString& beeld,
                              const QString& aanwijzing, const QString& vraagSoort, const QString& antwoord) {
    QJsonObject b{
        {"klasId", klas}, {"beeld", beeld}, {"aanwijzing", aanwijzing}, {"kijken", soort == "kijk"}};
    if (soort == "vraag") b.insert("vraag", QJsonObject{{"soort", vraagSoort}, {"antwoord", antwoord}});
    return b;
}

QString PaneelModel::foutTekst(const std::optional<Website::Antwoord>& antwoord) {
    return Taal::t(antwoord && antwoord->status == 401 ? "nietIngelogd" : "nietGelukt");
}

QString PaneelModel::meldSleutel(const QString& soort) {
    if (soort == "kijk") return "staatOpScherm";
    if (soort == "vraag") return "staatAlsVraag";
    return "staatAlsWisbordje";
}

void PaneelModel::stuur(const QString& soort, std::function<void()> sluit) {
    // Remembered before sending: a failed send still keeps the class.
    Instellingen::zet(Instellingen::klas, klas_);
    bezig_ = true;
    fout_ = false;
    status_ = Taal::t("sturen");
    Q_EMIT veranderd();
    stuurTaak(soort, body(soort, klas_, beeld_, aanwijzing_, vraagSoort_, antwoord_), std::move(sluit));
}

QCoro::Task<> PaneelModel::stuurTaak(QString soort, QJsonObject body, std::function<void()> sluit) {
    QPointer<PaneelModel> zelf(this);
    // The notice must still show when the panel is gone by the time the reply comes.
    const Melder melder = melder_;
    const std::optional<Website::Antwoord> antwoord =
        co_await website_.api("POST", Website::extensiePad, std::move(body));
    if (antwoord && antwoord->ok) {
        melder(Taal::t(meldSleutel(soort)));
        if (zelf) {
            zelf->bezig_ = false;
            Q_EMIT zelf->veranderd();
            if (sluit) sluit();
        }
        co_return;
    }
    if (!zelf) co_return;
    bezig_ = false;
    fout_ = true;
    status_ = foutTekst(antwoord);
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
}
