#pragma once

#include "clip/paneelmodel.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class PaneelVorm;

// The send panel's window: 600 points wide, as high as its content within
// 420 to 760, floating above other windows and the overlays, always light.
// It takes the keyboard while open and gives it back when it closes.
class PaneelVenster : public QWidget {
    Q_OBJECT
public:
    PaneelVenster(const QString& beeld, Website& website, PaneelModel::Melder melder,
                  std::chrono::milliseconds geduld = PaneelModel::standaardGeduld);
    ~PaneelVenster() override;

    PaneelModel* model() const { return model_; }
    // Gives a panel built ahead of time (with no clip) its clip, before it is shown.
    void zetBeeld(const QString& beeld);
    PaneelVorm* vorm() const { return vorm_; }
    // Centres the panel on the primary screen, clear of the windows that float above it.
    void plaats();

    static constexpr int breedte = 600;
    static constexpr int minHoogte = 420;
    static constexpr int maxHoogte = 760;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void pasHoogte();

    PaneelModel* model_;
    PaneelVorm* vorm_;
    bool gesloten_ = false;
    // Where the panel placed itself; once the teacher moves it, it stays where it is put.
    std::optional<QPoint> geplaatst_;
};

// Opens the send panel for a clip; at most one is open at a time.
class Paneel {
public:
    struct Omgeving {
        Website* website = nullptr; // none: the panel finds nobody logged in
        PaneelModel::Melder meld;   // shows a notice
        // Frames of our windows that float above the panel and take clicks (the
        // toolbar): the panel keeps clear of them, or they would cover its cards.
        std::function<QList<QRect>()> bovenPaneel;
        // How long the panel waits for the website before it says it did not answer.
        std::chrono::milliseconds geduld = PaneelModel::standaardGeduld;
    };
    // What every panel opened from now on talks to.
    static void zetOmgeving(Omgeving omgeving);

    // Closes the panel shown last, if any, and opens a new one for `beeld`.
    static void toon(const QString& beeld);
    // Builds the next panel now, hidden, so that `toon` only has to give it
    // its clip and show it; for when nothing else is going on.
    static void bereidVoor();
    // The panel shown last, also after it was closed, until the next replaces it.
    static PaneelVenster* venster();

    // The window's title: what to do with it, a middle dot and the application's name.
    static QString titel();

    // Where a panel frame of size `raam` goes on the screen area `scherm`: centred, or
    // at `nu` (its place so far), moved only as far as it must to stay out of the
    // windows that cover it (`bezet`): of the band above and the band below each of
    // them in its columns, the larger. Lower than `raam` where the band is lower.
    // Global coordinates.
    static QRect plek(QSize raam, QRect scherm, const QList<QRect>& bezet, std::optional<QPoint> nu = {});
};
