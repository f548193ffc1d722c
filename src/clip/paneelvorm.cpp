#include "clip/paneelvorm.h"

#include "basis/taal.h"
#include "clip/keuze.h"
#include "clip/paneelstijl.h"
#include "clip/voorbeeld.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The grey rounded ground of the question form.
class Vlak : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath vorm;
        vorm.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(vorm, PaneelStijl::grijs(0.96));
    }
};

QLabel* tekst(const QString& s, QWidget* ouder) {
    auto* l = new QLabel(s, ouder);
    l->setWordWrap(true);
    l->setFont(PaneelStijl::letter(13));
    return l;
}

void kleur(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

QVBoxLayout* stapel(QWidget* w, int ruimte) {
    auto* s = new QVBoxLayout(w);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(ruimte);
    return s;
}

} // namespace

PaneelVorm::PaneelVorm(PaneelModel& model, std::function<void()> sluit, QColor inkt, QWidget* ouder)
    : QScrollArea(ouder), model_(model), sluit_(std::move(sluit)), inkt_(inkt) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);

    inhoud_ = new QWidget;
    auto* lijst = new QVBoxLayout(inhoud_);
    lijst->setContentsMargins(22, 22, 22, 22);
    lijst->setSpacing(12);

    titel_ = new QLabel(Taal::t("omcirkeld"), inhoud_);
    titel_->setFont(PaneelStijl::letter(22, QFont::Bold));
    titel_->setWordWrap(true);
    kleur(titel_, inkt_);
    lijst->addWidget(titel_);

    voorbeeld_ = new Voorbeeld(model_.beeld(), inhoud_);
    lijst->addWidget(voorbeeld_);

    laden_ = tekst(Taal::t("laden"), inhoud_);
    kleur(laden_, PaneelStijl::secundair());
    lijst->addWidget(laden_);

    const auto knop = [this](const char* sleutel, std::function<void()> doe) {
        auto* k = new QPushButton(Taal::t(sleutel));
        k->setObjectName(sleutel);
        connect(k, &QPushButton::clicked, this, std::move(doe));
        return k;
    };
    const auto kopieer = [this] { model_.kopieer(sluit_); };

    uit_ = new QWidget(inhoud_);
    uitTekst_ = tekst(Taal::t("nietIngelogd"), uit_);
    uitKnoppen_ = {knop("annuleer", [this] { sluit_(); }), knop("kopieer", kopieer),
                   knop("inloggen", [this] { model_.login(); })};
    uitKnoppen_.last()->setDefault(true);
    auto* uitStapel = stapel(uit_, 12);
    uitStapel->addWidget(uitTekst_);
    uitStapel->addWidget(rij(uitKnoppen_));
    lijst->addWidget(uit_);

    geenKlas_ = new QWidget(inhoud_);
    geenKlasTekst_ = tekst(Taal::t("geenKlas"), geenKlas_);
    geenKlasKnoppen_ = {knop("annuleer", [this] { sluit_(); }), knop("kopieer", kopieer)};
    geenKlasKnoppen_.last()->setDefault(true);
    auto* geenStapel = stapel(geenKlas_, 12);
    geenStapel->addWidget(geenKlasTekst_);
    geenStapel->addWidget(rij(geenKlasKnoppen_));
    lijst->addWidget(geenKlas_);

    klaar_ = new QWidget(inhoud_);
    klaarKnoppen_ = {knop("kopieer", kopieer), knop("annuleer", [this] { sluit_(); })};
    bouwKlaar(klaar_);
    lijst->addWidget(klaar_);

    lijst->addStretch(1);
    setWidget(inhoud_);
    // One ground for the whole panel: the window's own.
    viewport()->setBackgroundRole(QPalette::Window);
    inhoud_->setBackgroundRole(QPalette::Window);

    connect(&model_, &PaneelModel::veranderd, this, &PaneelVorm::ververs);
    ververs();
}

QWidget* PaneelVorm::rij(const QList<QPushButton*>& knoppen) {
    auto* r = new QWidget;
    auto* l = new QHBoxLayout(r);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch(1);
    for (QPushButton* k : knoppen)
        l->addWidget(k);
    return r;
}

void PaneelVorm::bouwKlaar(QWidget* vorm) {
    auto* lijst = stapel(vorm, 12);

    auto* label = new QLabel(Taal::t("aanwijzing"), vorm);
    label->setFont(PaneelStijl::letter(13, QFont::DemiBold));
    lijst->addWidget(label);

    aanwijzing_ = new QLineEdit(vorm);
    aanwijzing_->setPlaceholderText(Taal::t("aanwijzingVoorbeeld"));
    aanwijzing_->setFont(PaneelStijl::letter(15));
    connect(aanwijzing_, &QLineEdit::textEdited, &model_, &PaneelModel::zetAanwijzing);
    lijst->addWidget(aanwijzing_);

    klasRij_ = new QWidget(vorm);
    auto* klasLijst = new QHBoxLayout(klasRij_);
    klasLijst->setContentsMargins(0, 0, 0, 0);
    klasLijst->addWidget(new QLabel(Taal::t("klas"), klasRij_));
    klasKiezer_ = new QComboBox(klasRij_);
    klasKiezer_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(klasKiezer_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < getoondeKlassen_.size()) model_.zetKlas(getoondeKlassen_[i].id);
    });
    klasLijst->addWidget(klasKiezer_, 1);
    lijst->addWidget(klasRij_);

    wisbord_ = new Keuze(Taal::t("alsWisbordje"), Taal::t("alsWisbordjeUitleg"), vorm);
    kijk_ = new Keuze(Taal::t("laatZien"), Taal::t("laatZienUitleg"), vorm);
    vraag_ = new Keuze(Taal::t("alsVraag"), Taal::t("alsVraagUitleg"), vorm);
    connect(wisbord_, &Keuze::clicked, this, [this] { model_.stuur("wisbord", sluit_); });
    connect(kijk_, &Keuze::clicked, this, [this] { model_.stuur("kijk", sluit_); });
    connect(vraag_, &Keuze::clicked, this, [this] { model_.zetVraagOpen(true); });
    lijst->addWidget(wisbord_);
    lijst->addWidget(kijk_);
    lijst->addWidget(vraag_);

    vraagVorm_ = bouwVraag();
    vraagVorm_->setParent(vorm);
    lijst->addWidget(vraagVorm_);

    status_ = tekst(QString(), vorm);
    lijst->addWidget(status_);

    lijst->addWidget(rij(klaarKnoppen_));
}

QWidget* PaneelVorm::bouwVraag() {
    auto* vlak = new Vlak;
    auto* lijst = new QVBoxLayout(vlak);
    lijst->setContentsMargins(12, 12, 12, 12);
    lijst->setSpacing(8);

    // A segmented picker: three buttons of which one is pressed.
    auto* segmenten = new QWidget(vlak);
    auto* segmentLijst = new QHBoxLayout(segmenten);
    segmentLijst->setContentsMargins(0, 0, 0, 0);
    segmentLijst->setSpacing(0);
    soortGroep_ = new QButtonGroup(this);
    soortGroep_->setExclusive(true);
    const std::pair<QString, QString> soorten[] = {
        {"tekst", Taal::t("vraagTypen")}, {"getal", Taal::t("vraagGetal")}, {"abcd", "A B C D"}};
    for (const auto& [waarde, titel] : soorten) {
        auto* k = new QPushButton(titel, segmenten);
        k->setCheckable(true);
        k->setObjectName(waarde);
        k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        soortGroep_->addButton(k);
        soortKnoppen_.append(k);
        segmentLijst->addWidget(k);
        connect(k, &QPushButton::clicked, this, [this, waarde] { model_.zetVraagSoort(waarde); });
    }
    lijst->addWidget(segmenten);

    auto* label = new QLabel(Taal::t("antwoordOptioneel"), vlak);
    label->setFont(PaneelStijl::letter(13, QFont::DemiBold));
    label->setWordWrap(true);
    lijst->addWidget(label);

    antwoordVeld_ = new QLineEdit(vlak);
    connect(antwoordVeld_, &QLineEdit::textEdited, &model_, &PaneelModel::zetAntwoord);
    lijst->addWidget(antwoordVeld_);

    stuurVraag_ = new QPushButton(Taal::t("stuurVraag"), vlak);
    stuurVraag_->setObjectName("stuurVraag");
    stuurVraag_->setDefault(true);
    connect(stuurVraag_, &QPushButton::clicked, this, [this] { model_.stuur("vraag", sluit_); });
    lijst->addWidget(rij({stuurVraag_}));
    return vlak;
}

Keuze* PaneelVorm::kaart(const QString& soort) const {
    if (soort == "wisbord") return wisbord_;
    if (soort == "kijk") return kijk_;
    if (soort == "vraag") return vraag_;
    return nullptr;
}

QLabel* PaneelVorm::standTekst() const {
    switch (model_.stand()) {
    case PaneelModel::Stand::laden:
        return laden_;
    case PaneelModel::Stand::uit:
        return uitTekst_;
    case PaneelModel::Stand::geenKlas:
        return geenKlasTekst_;
    case PaneelModel::Stand::klaar:
        return nullptr;
    }
    return nullptr;
}

QList<QPushButton*> PaneelVorm::knoppen() const {
    switch (model_.stand()) {
    case PaneelModel::Stand::laden:
        return {};
    case PaneelModel::Stand::uit:
        return uitKnoppen_;
    case PaneelModel::Stand::geenKlas:
        return geenKlasKnoppen_;
    case PaneelModel::Stand::klaar:
        return model_.vraagOpen() ? QList<QPushButton*>{stuurVraag_} + klaarKnoppen_ : klaarKnoppen_;
    }
    return {};
}

void PaneelVorm::ververs() {
    using Stand = PaneelModel::Stand;
    const Stand stand = model_.stand();
    laden_->setVisible(stand == Stand::laden);
    uit_->setVisible(stand == Stand::uit);
    geenKlas_->setVisible(stand == Stand::geenKlas);
    klaar_->setVisible(stand == Stand::klaar);

    if (aanwijzing_->text() != model_.aanwijzing()) aanwijzing_->setText(model_.aanwijzing());
    if (antwoordVeld_->text() != model_.antwoord()) antwoordVeld_->setText(model_.antwoord());

    if (getoondeKlassen_ != model_.klassen()) {
        getoondeKlassen_ = model_.klassen();
        klasKiezer_->clear();
        for (const PaneelModel::Klas& k : getoondeKlassen_)
            klasKiezer_->addItem(k.naam, k.id);
    }
    klasRij_->setVisible(getoondeKlassen_.size() >= 2);
    // A class the website preselected but did not list shows as no choice.
    klasKiezer_->setCurrentIndex(klasKiezer_->findData(model_.klas()));

    vraag_->setVisible(!model_.vraagOpen());
    vraagVorm_->setVisible(model_.vraagOpen());
    for (QPushButton* k : soortKnoppen_)
        k->setChecked(k->objectName() == model_.vraagSoort());

    status_->setText(model_.status());
    status_->setVisible(!model_.status().isEmpty());
    kleur(status_, model_.fout() ? PaneelStijl::rood() : inkt_);

    // Nothing reacts while a send is under way; afterwards the keyboard goes
    // back where it was.
    if (model_.bezig() && inhoud_->isEnabled()) {
        laatsteFocus_ = QApplication::focusWidget();
        if (laatsteFocus_ && !inhoud_->isAncestorOf(laatsteFocus_)) laatsteFocus_ = nullptr;
    }
    const bool wasUit = !inhoud_->isEnabled();
    inhoud_->setEnabled(!model_.bezig());
    if (wasUit && inhoud_->isEnabled() && laatsteFocus_) laatsteFocus_->setFocus();

    // The keyboard goes where the teacher types next.
    if (stand != getoond_ && stand == Stand::klaar) aanwijzing_->setFocus();
    if (model_.vraagOpen() && !vraagGetoond_) antwoordVeld_->setFocus();
    getoond_ = stand;
    vraagGetoond_ = model_.vraagOpen();

    Q_EMIT hoogteVeranderd();
}

bool PaneelVorm::toets(int sleutel) {
    using Stand = PaneelModel::Stand;
    if (model_.bezig()) return false;
    const Stand stand = model_.stand();
    if (sleutel == Qt::Key_Escape) {
        if (stand != Stand::klaar) return false;
        sluit_();
        return true;
    }
    if (sleutel != Qt::Key_Return && sleutel != Qt::Key_Enter) return false;
    switch (stand) {
    case Stand::uit:
        model_.login();
        return true;
    case Stand::geenKlas:
        model_.kopieer(sluit_);
        return true;
    case Stand::klaar:
        if (!model_.vraagOpen()) return false;
        model_.stuur("vraag", sluit_);
        return true;
    case Stand::laden:
        return false;
    }
    return false;
}

int PaneelVorm::gewensteHoogte() const {
    const int breedte = 600;
    QLayout* l = inhoud_->layout();
    l->activate();
    return l->hasHeightForWidth() ? l->heightForWidth(breedte) : l->sizeHint().height();
}
