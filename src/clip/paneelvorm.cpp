/*
 * Builds the send panel on top of a `PaneelModel`, as a vertical scroll area that holds one
 * section for each model state: loading, logged out, no class, no reply and ready. Every button
 * and field only calls the model, and every `veranderd` of the model runs `ververs`, which shows
 * the section of the current state, copies the model's texts, classes and question kind into the
 * widgets, disables the form during a send and moves the keyboard focus. `toets` turns a key into
 * the same model calls, so typing works before the form is visible. `gewensteHoogte` reports the
 * height the content wants at a fixed width.
 */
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
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// The grey rounded ground of the question form.
class Vlak : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the rounded shape is filled, with a corner radius of 14, so the corners keep the colour
    // of the widget below.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath vorm;
        vorm.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(vorm, PaneelStijl::grijs(0.96));
    }
};

// A word-wrapped 13 px label, used for the text of each state and for the status line.
QLabel* tekst(const QString& s, QWidget* ouder) {
    auto* l = new QLabel(s, ouder);
    l->setWordWrap(true);
    l->setFont(PaneelStijl::letter(13));
    return l;
}

// Changes only `WindowText`, in a copy of the label's own palette, so all other roles stay as they
// were.
void kleur(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// The class picker: a long class name is cut short with an ellipsis instead of
// widening the panel, and the wheel turns it only once it has the focus, so
// scrolling the panel over it leaves the class alone.
class KlasKiezer : public QComboBox {
public:
    // The width hint comes from 12 characters rather than the longest class name, and `Expanding`
    // lets the picker take the rest of the row. `StrongFocus` gives the focus by Tab and by click
    // but not by the wheel, which is what `wheelEvent` relies on. The tooltip carries the full
    // name that the label may cut short; at index -1 it becomes empty.
    explicit KlasKiezer(QWidget* ouder) : QComboBox(ouder) {
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setMinimumContentsLength(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QComboBox::currentIndexChanged, this, [this](int i) { setToolTip(itemText(i)); });
    }

protected:
    // An ignored wheel event goes on to the parent, so the scroll area scrolls instead.
    void wheelEvent(QWheelEvent* e) override {
        if (hasFocus())
            QComboBox::wheelEvent(e);
        else
            e->ignore();
    }
    // Draws the frame and the arrow first, then the label with its text elided to the edit field's
    // width minus 2 px: a name 160 px wide in a 100 px field ends in an ellipsis.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect veld =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, veld.width() - 2);
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

// A busy bar: the panel waits for the website and shows that it does.
QProgressBar* bezigBalk(QWidget* ouder) {
    // A range of 0 to 0 makes the bar show activity without a fraction.
    auto* b = new QProgressBar(ouder);
    b->setRange(0, 0);
    b->setTextVisible(false);
    b->setFixedHeight(6);
    return b;
}

// Room between a text field's border and its text.
void ruimte(QLineEdit* veld) {
    veld->setTextMargins(6, 3, 6, 3);
}

// No margins, so every section lines up with the outer margins of the content.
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
    // The content follows the viewport's width and the horizontal bar never shows, so wrapped
    // labels wrap to the panel's width and only the height scrolls.
    setWidgetResizable(true);

    // Created without a parent: `setWidget` below takes it over.
    inhoud_ = new QWidget;
    auto* lijst = new QVBoxLayout(inhoud_);
    lijst->setContentsMargins(22, 22, 22, 22);
    lijst->setSpacing(12);

    titel_ = new QLabel(Taal::t("omcirkeld"), inhoud_);
    titel_->setFont(PaneelStijl::letter(22, QFont::Bold));
    titel_->setWordWrap(true);
    kleur(titel_, inkt_);
    lijst->addWidget(titel_);

    // The preview gets the clip as it stands now; `ververs` never touches it again.
    voorbeeld_ = new Voorbeeld(model_.beeld(), inhoud_);
    lijst->addWidget(voorbeeld_);

    // Each button is made without a parent and named after its text key; `rij` gives it one. A
    // widget can sit in only one place, so every state builds its own Cancel and Copy.
    const auto knop = [this](const char* sleutel, std::function<void()> doe) {
        auto* k = new QPushButton(Taal::t(sleutel));
        k->setObjectName(sleutel);
        connect(k, &QPushButton::clicked, this, std::move(doe));
        return k;
    };
    // The result is dropped: when the clip holds no picture, nothing happens.
    const auto kopieer = [this] { model_.kopieer(sluit_); };
    const auto annuleer = [this] { sluit_(); };

    laden_ = new QWidget(inhoud_);
    ladenTekst_ = tekst(Taal::t("laden"), laden_);
    kleur(ladenTekst_, PaneelStijl::secundair());
    ladenBalk_ = bezigBalk(laden_);
    // No default button here: while loading, `toets` sends Return nowhere.
    ladenKnoppen_ = {knop("annuleer", annuleer), knop("kopieer", kopieer)};
    // What is typed while the classes load goes to the instruction; a button with the
    // keyboard would take a space for a click.
    for (QPushButton* k : ladenKnoppen_)
        k->setFocusPolicy(Qt::ClickFocus);
    auto* ladenStapel = stapel(laden_, 12);
    ladenStapel->addWidget(ladenTekst_);
    ladenStapel->addWidget(ladenBalk_);
    ladenStapel->addWidget(rij(ladenKnoppen_));
    lijst->addWidget(laden_);

    uit_ = new QWidget(inhoud_);
    uitTekst_ = tekst(Taal::t("nietIngelogd"), uit_);
    uitKnoppen_ = {knop("annuleer", annuleer), knop("kopieer", kopieer),
                   knop("inloggen", [this] { model_.login(); })};
    // Log in is the default, matching `toets`, which logs in on Return in this state.
    uitKnoppen_.last()->setDefault(true);
    auto* uitStapel = stapel(uit_, 12);
    uitStapel->addWidget(uitTekst_);
    uitStapel->addWidget(rij(uitKnoppen_));
    lijst->addWidget(uit_);

    geenKlas_ = new QWidget(inhoud_);
    geenKlasTekst_ = tekst(Taal::t("geenKlas"), geenKlas_);
    geenKlasKnoppen_ = {knop("annuleer", annuleer), knop("kopieer", kopieer)};
    // Copy is the default, as `toets` copies on Return when there is no class.
    geenKlasKnoppen_.last()->setDefault(true);
    auto* geenStapel = stapel(geenKlas_, 12);
    geenStapel->addWidget(geenKlasTekst_);
    geenStapel->addWidget(rij(geenKlasKnoppen_));
    lijst->addWidget(geenKlas_);

    geenAntwoord_ = new QWidget(inhoud_);
    geenAntwoordTekst_ = tekst(Taal::t("geenAntwoord"), geenAntwoord_);
    geenAntwoordKnoppen_ = {knop("annuleer", annuleer), knop("kopieer", kopieer),
                            knop("probeerOpnieuw", [this] { model_.laad(); })};
    geenAntwoordKnoppen_.last()->setDefault(true);
    auto* geenAntwoordStapel = stapel(geenAntwoord_, 12);
    geenAntwoordStapel->addWidget(geenAntwoordTekst_);
    geenAntwoordStapel->addWidget(rij(geenAntwoordKnoppen_));
    lijst->addWidget(geenAntwoord_);

    klaar_ = new QWidget(inhoud_);
    // Log in shows after the website said on a send that nobody is logged in.
    klaarLogin_ = knop("inloggen", [this] { model_.login(); });
    // Copy, Cancel, then Log in, which `ververs` and `knoppen` show only while `loginNodig` holds.
    klaarKnoppen_ = {knop("kopieer", kopieer), knop("annuleer", annuleer), klaarLogin_};
    // Creates the fields that `ververs` reads, so it must run before the first `ververs` below.
    bouwKlaar(klaar_);
    lijst->addWidget(klaar_);

    // The stretch keeps the sections at the top when the panel is taller than its content.
    lijst->addStretch(1);
    setWidget(inhoud_);
    // One ground for the whole panel: the window's own.
    viewport()->setBackgroundRole(QPalette::Window);
    inhoud_->setBackgroundRole(QPalette::Window);

    // From here on every model change refreshes the view; the direct call shows the state the
    // model already has.
    connect(&model_, &PaneelModel::veranderd, this, &PaneelVorm::ververs);
    ververs();
    // The keyboard waits here while the classes load (toets).
    setFocus();
}

// Buttons are right-aligned behind a stretch; the row has no parent until a layout takes it.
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
    ruimte(aanwijzing_);
    // `textEdited` fires only for the user's own typing, so the `setText` in `ververs` does not
    // come back to the model as a change.
    connect(aanwijzing_, &QLineEdit::textEdited, &model_, &PaneelModel::zetAanwijzing);
    lijst->addWidget(aanwijzing_);

    klasRij_ = new QWidget(vorm);
    auto* klasLijst = new QHBoxLayout(klasRij_);
    klasLijst->setContentsMargins(0, 0, 0, 0);
    klasLijst->addWidget(new QLabel(Taal::t("klas"), klasRij_));
    klasKiezer_ = new KlasKiezer(klasRij_);
    // `activated` fires only for a user's choice, not for `setCurrentIndex` in `ververs`; the
    // index counts in `getoondeKlassen_`, which holds the picker's items in the same order.
    connect(klasKiezer_, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < getoondeKlassen_.size()) model_.zetKlas(getoondeKlassen_[i].id);
    });
    klasLijst->addWidget(klasKiezer_, 1);
    lijst->addWidget(klasRij_);

    wisbord_ = new Keuze(Taal::t("alsWisbordje"), Taal::t("alsWisbordjeUitleg"), vorm);
    kijk_ = new Keuze(Taal::t("laatZien"), Taal::t("laatZienUitleg"), vorm);
    vraag_ = new Keuze(Taal::t("alsVraag"), Taal::t("alsVraagUitleg"), vorm);
    // Whiteboard and show send at once; the question card only opens the question form, which
    // sends with its own button.
    connect(wisbord_, &Keuze::clicked, this, [this] { model_.stuur(PaneelModel::Soort::wisbord, sluit_); });
    connect(kijk_, &Keuze::clicked, this, [this] { model_.stuur(PaneelModel::Soort::kijk, sluit_); });
    connect(vraag_, &Keuze::clicked, this, [this] { model_.zetVraagOpen(true); });
    lijst->addWidget(wisbord_);
    lijst->addWidget(kijk_);
    lijst->addWidget(vraag_);

    // The form is built without a parent and then moved into the ready section.
    vraagVorm_ = bouwVraag();
    vraagVorm_->setParent(vorm);
    lijst->addWidget(vraagVorm_);

    // Starts empty and hidden; `ververs` fills it with the model's status.
    status_ = tekst(QString(), vorm);
    lijst->addWidget(status_);
    stuurBalk_ = bezigBalk(vorm);
    lijst->addWidget(stuurBalk_);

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
    // The chosen kind stands out in the house navy; the others stay white.
    segmenten->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: #1d1d1f; border: 1px solid %1;"
                       " padding: 5px 8px; }"
                       "QPushButton:checked { background: %2; color: white; border-color: %2;"
                       " font-weight: 600; }")
            .arg(PaneelStijl::grijs(0.8).name(), PaneelStijl::inkt().name()));
    soortGroep_ = new QButtonGroup(this);
    soortGroep_->setExclusive(true);
    // The first item of each pair becomes the button's object name, which `ververs` compares with
    // `vraagSoort`, so the model's starting value `tekst` checks the first button.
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
        // `waarde` is captured by value, so every button keeps its own kind.
        connect(k, &QPushButton::clicked, this, [this, waarde] { model_.zetVraagSoort(waarde); });
    }
    lijst->addWidget(segmenten);

    auto* label = new QLabel(Taal::t("antwoordOptioneel"), vlak);
    label->setFont(PaneelStijl::letter(13, QFont::DemiBold));
    label->setWordWrap(true);
    lijst->addWidget(label);

    antwoordVeld_ = new QLineEdit(vlak);
    ruimte(antwoordVeld_);
    connect(antwoordVeld_, &QLineEdit::textEdited, &model_, &PaneelModel::zetAntwoord);
    lijst->addWidget(antwoordVeld_);

    stuurVraag_ = new QPushButton(Taal::t("stuurVraag"), vlak);
    stuurVraag_->setObjectName("stuurVraag");
    // Matches `toets`, which sends the question on Return once the form is open.
    stuurVraag_->setDefault(true);
    connect(stuurVraag_, &QPushButton::clicked, this,
            [this] { model_.stuur(PaneelModel::Soort::vraag, sluit_); });
    lijst->addWidget(rij({stuurVraag_}));
    return vlak;
}

// Returns the card of a kind; null only for a value outside the three.
Keuze* PaneelVorm::kaart(PaneelModel::Soort soort) const {
    switch (soort) {
    case PaneelModel::Soort::wisbord:
        return wisbord_;
    case PaneelModel::Soort::kijk:
        return kijk_;
    case PaneelModel::Soort::vraag:
        return vraag_;
    }
    return nullptr;
}

// The ready state has no single state text, so it returns null.
QLabel* PaneelVorm::standTekst() const {
    switch (model_.stand()) {
    case PaneelModel::Stand::laden:
        return ladenTekst_;
    case PaneelModel::Stand::uit:
        return uitTekst_;
    case PaneelModel::Stand::geenKlas:
        return geenKlasTekst_;
    case PaneelModel::Stand::geenAntwoord:
        return geenAntwoordTekst_;
    case PaneelModel::Stand::klaar:
        return nullptr;
    }
    return nullptr;
}

// The busy bar in view: the load's bar while loading, the send's bar during a send in the ready
// state, otherwise null.
QProgressBar* PaneelVorm::voortgang() const {
    if (model_.stand() == PaneelModel::Stand::laden) return ladenBalk_;
    if (model_.stand() == PaneelModel::Stand::klaar && model_.bezig()) return stuurBalk_;
    return nullptr;
}

QList<QPushButton*> PaneelVorm::knoppen() const {
    switch (model_.stand()) {
    case PaneelModel::Stand::laden:
        return ladenKnoppen_;
    case PaneelModel::Stand::uit:
        return uitKnoppen_;
    case PaneelModel::Stand::geenKlas:
        return geenKlasKnoppen_;
    case PaneelModel::Stand::geenAntwoord:
        return geenAntwoordKnoppen_;
    case PaneelModel::Stand::klaar: {
        // With the question form open and no login needed, the list is Send question, Copy,
        // Cancel.
        QList<QPushButton*> uit =
            model_.vraagOpen() ? QList<QPushButton*>{stuurVraag_} : QList<QPushButton*>{};
        for (QPushButton* k : klaarKnoppen_)
            if (k != klaarLogin_ || model_.loginNodig()) uit.append(k);
        return uit;
    }
    }
    return {};
}

void PaneelVorm::ververs() {
    using Stand = PaneelModel::Stand;
    const Stand stand = model_.stand();
    laden_->setVisible(stand == Stand::laden);
    uit_->setVisible(stand == Stand::uit);
    geenKlas_->setVisible(stand == Stand::geenKlas);
    geenAntwoord_->setVisible(stand == Stand::geenAntwoord);
    klaar_->setVisible(stand == Stand::klaar);

    // Set only when it differs, so an unchanged field keeps its cursor; text typed during loading
    // through `toets` shows up here.
    if (aanwijzing_->text() != model_.aanwijzing()) aanwijzing_->setText(model_.aanwijzing());
    if (antwoordVeld_->text() != model_.antwoord()) antwoordVeld_->setText(model_.antwoord());

    // Rebuilt only when the list changed, which `Klas::operator==` compares by id and name;
    // `clear` also drops the current choice, which the next lines set again.
    if (getoondeKlassen_ != model_.klassen()) {
        getoondeKlassen_ = model_.klassen();
        klasKiezer_->clear();
        for (const PaneelModel::Klas& k : getoondeKlassen_)
            klasKiezer_->addItem(k.naam, k.id);
    }
    // With fewer than two classes there is nothing to choose, so the row hides.
    klasRij_->setVisible(getoondeKlassen_.size() >= 2);
    // A class the website preselected but did not list shows as no choice.
    klasKiezer_->setCurrentIndex(klasKiezer_->findData(model_.klas()));

    // Once the form opens, the question card gives way to it for good, since the model only opens
    // it.
    vraag_->setVisible(!model_.vraagOpen());
    vraagVorm_->setVisible(model_.vraagOpen());
    for (QPushButton* k : soortKnoppen_)
        k->setChecked(k->objectName() == model_.vraagSoort());

    status_->setText(model_.status());
    status_->setVisible(!model_.status().isEmpty());
    // Red after a failure, otherwise the colour given to the constructor.
    kleur(status_, model_.fout() ? PaneelStijl::rood() : inkt_);
    stuurBalk_->setVisible(model_.bezig());
    klaarLogin_->setVisible(model_.loginNodig());

    // While a send is under way the form rests; Copy and Cancel stay, so the
    // panel can always be left. Afterwards the keyboard goes back where it was.
    const QList<QWidget*> formulier{aanwijzing_, klasRij_, wisbord_, kijk_, vraag_, vraagVorm_};
    const bool vrij = !model_.bezig();
    // Runs once, when a send starts and the form is still enabled: a focus inside the form is kept
    // to be restored, and any other focus is forgotten.
    if (!vrij && aanwijzing_->isEnabled()) {
        laatsteFocus_ = QApplication::focusWidget();
        const bool inFormulier = std::any_of(formulier.begin(), formulier.end(), [this](QWidget* w) {
            return laatsteFocus_ && (w == laatsteFocus_ || w->isAncestorOf(laatsteFocus_));
        });
        if (inFormulier)
            setFocus(); // Escape still reaches the panel
        else
            laatsteFocus_ = nullptr;
    }
    // Read before the form is enabled again, so focus comes back only on the step from busy to
    // free.
    const bool wasUit = !aanwijzing_->isEnabled();
    for (QWidget* w : formulier)
        w->setEnabled(vrij);
    if (wasUit && vrij && laatsteFocus_) laatsteFocus_->setFocus();

    // The keyboard goes where the teacher types next.
    if (stand != getoond_ && stand == Stand::klaar) aanwijzing_->setFocus();
    if (stand != getoond_ && stand == Stand::laden) setFocus();
    // Happens once, on the refresh that opens the question form.
    if (model_.vraagOpen() && !vraagGetoond_) antwoordVeld_->setFocus();
    getoond_ = stand;
    vraagGetoond_ = model_.vraagOpen();

    // Sent on every refresh, as any change may change the wanted height.
    Q_EMIT hoogteVeranderd();
}

// Returns true when the key was used up here.
bool PaneelVorm::toets(int sleutel, const QString& tekst) {
    using Stand = PaneelModel::Stand;
    // Cancel is shown in every state, also while a send is under way.
    if (sleutel == Qt::Key_Escape) {
        // Closes in every state, also during a send.
        sluit_();
        return true;
    }
    const Stand stand = model_.stand();
    if (stand == Stand::laden) {
        // Typed ahead: it shows in the instruction once the form appears.
        const QString& al = model_.aanwijzing();
        if (sleutel == Qt::Key_Backspace) {
            // Drops the last character: "ab" becomes "a", and an empty instruction stays empty.
            model_.zetAanwijzing(al.left(std::max<qsizetype>(0, al.size() - 1)));
            return true;
        }
        // Only text in which every character is printable counts; a key with no text, or with
        // control characters, returns false.
        const bool drukbaar =
            !tekst.isEmpty() && std::all_of(tekst.begin(), tekst.end(), [](QChar c) { return c.isPrint(); });
        if (drukbaar) model_.zetAanwijzing(al + tekst);
        return drukbaar;
    }
    // During a send, keys other than Escape do nothing here.
    if (model_.bezig()) return false;
    if (sleutel != Qt::Key_Return && sleutel != Qt::Key_Enter) return false;
    switch (stand) {
    case Stand::uit:
        model_.login();
        return true;
    case Stand::geenKlas:
        model_.kopieer(sluit_);
        return true;
    case Stand::geenAntwoord:
        model_.laad();
        return true;
    case Stand::klaar:
        // Without the question form, Return is not used here.
        if (!model_.vraagOpen()) return false;
        model_.stuur(PaneelModel::Soort::vraag, sluit_);
        return true;
    case Stand::laden:
        return false;
    }
    return false;
}

int PaneelVorm::gewensteHoogte() const {
    // Measured at a fixed width of 600, since wrapped labels grow taller as the width shrinks.
    const int breedte = 600;
    QLayout* l = inhoud_->layout();
    // Brings the layout up to date with widgets that were just shown or hidden before measuring.
    l->activate();
    return l->hasHeightForWidth() ? l->heightForWidth(breedte) : l->sizeHint().height();
}
