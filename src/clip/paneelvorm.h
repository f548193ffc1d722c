#pragma once

#include "clip/paneelmodel.h"

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <functional>

class Keuze;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Voorbeeld;

// The content of the send panel: title, preview and what fits the model's
// state — waiting, log in, no class, no answer, or the form with the three
// cards. It keeps no state of its own; every change of the model redraws it.
// Every state can be left: Cancel and Escape close the panel, also while it
// waits for the website.
class PaneelVorm : public QScrollArea {
    Q_OBJECT
public:
    PaneelVorm(PaneelModel& model, std::function<void()> sluit, QColor inkt, QWidget* ouder = nullptr);

    // Return and Escape as the state assigns them, and what is typed while the
    // classes load (`tekst`, the key's text); true when the key did something.
    bool toets(int sleutel, const QString& tekst = {});
    // The height the content wants at the panel's width.
    int gewensteHoogte() const;

    // The parts, for the window and for tests.
    QLabel* titel() const { return titel_; }
    Voorbeeld* voorbeeld() const { return voorbeeld_; }
    QLineEdit* aanwijzingVeld() const { return aanwijzing_; }
    QComboBox* klasKiezer() const { return klasKiezer_; }
    QWidget* klasRij() const { return klasRij_; }
    Keuze* kaart(PaneelModel::Soort soort) const;
    QWidget* vraagVorm() const { return vraagVorm_; }
    QList<QPushButton*> soortKnoppen() const { return soortKnoppen_; }
    QLineEdit* antwoordVeld() const { return antwoordVeld_; }
    QLabel* statusRegel() const { return status_; }
    QLabel* standTekst() const;
    // The moving bar of the state shown while it waits for the website; none otherwise.
    QProgressBar* voortgang() const;
    // The buttons of the state shown, left to right.
    QList<QPushButton*> knoppen() const;
    QWidget* inhoud() const { return inhoud_; }

Q_SIGNALS:
    // The content changed its wanted height.
    void hoogteVeranderd();

private:
    void bouwKlaar(QWidget* vorm);
    QWidget* bouwVraag();
    QWidget* rij(const QList<QPushButton*>& knoppen);
    void ververs();

    PaneelModel& model_;
    std::function<void()> sluit_;
    QColor inkt_;

    QWidget* inhoud_;
    QLabel* titel_;
    Voorbeeld* voorbeeld_;
    QWidget* laden_;
    QLabel* ladenTekst_;
    QProgressBar* ladenBalk_;
    QWidget* geenAntwoord_;
    QLabel* geenAntwoordTekst_;
    QWidget* uit_;
    QLabel* uitTekst_;
    QWidget* geenKlas_;
    QLabel* geenKlasTekst_;
    QWidget* klaar_;
    QLineEdit* aanwijzing_ = nullptr;
    QWidget* klasRij_ = nullptr;
    QComboBox* klasKiezer_ = nullptr;
    QList<PaneelModel::Klas> getoondeKlassen_;
    Keuze* wisbord_ = nullptr;
    Keuze* kijk_ = nullptr;
    Keuze* vraag_ = nullptr;
    QWidget* vraagVorm_ = nullptr;
    QButtonGroup* soortGroep_ = nullptr;
    QList<QPushButton*> soortKnoppen_;
    QLineEdit* antwoordVeld_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* stuurBalk_ = nullptr;
    QList<QPushButton*> ladenKnoppen_, uitKnoppen_, geenKlasKnoppen_, geenAntwoordKnoppen_, klaarKnoppen_;
    QPushButton* klaarLogin_ = nullptr;
    QPushButton* stuurVraag_ = nullptr;
    QWidget* laatsteFocus_ = nullptr;
    PaneelModel::Stand getoond_ = PaneelModel::Stand::laden;
    bool vraagGetoond_ = false;
};
