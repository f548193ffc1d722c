#pragma once

#include "clip/paneelmodel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class PaneelVorm;

// The send panel's window: 600 points wide, as high as its content within
// 420 to 760, floating above other windows and the overlays, always light.
// It takes the keyboard while open and gives it back when it closes.
class PaneelVenster : public QWidget {
    Q_OBJECT
public:
    PaneelVenster(const QString& beeld, Website& website, PaneelModel::Melder melder);
    ~PaneelVenster() override;

    PaneelModel* model() const { return model_; }
    PaneelVorm* vorm() const { return vorm_; }

    static constexpr int breedte = 600;
    static constexpr int minHoogte = 420;
    static constexpr int maxHoogte = 760;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void pasHoogte();

    PaneelModel* model_;
    PaneelVorm* vorm_;
    bool gesloten_ = false;
};

// Opens the send panel for a clip; at most one is open at a time.
class Paneel {
public:
    struct Omgeving {
        Website* website = nullptr; // none: the panel finds nobody logged in
        PaneelModel::Melder meld;   // shows a notice
    };
    // What every panel opened from now on talks to.
    static void zetOmgeving(Omgeving omgeving);

    // Closes the panel shown last, if any, and opens a new one for `beeld`.
    static void toon(const QString& beeld);
    // The panel shown last, also after it was closed, until the next replaces it.
    static PaneelVenster* venster();

    // The window's title: what to do with it, a middle dot and the application's name.
    static QString titel();
};
