#pragma once

#include "basis/stuk.h"
#include "platform/schermen.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>

class Bediening;
class BalkKnop;
class QHBoxLayout;

// The floating toolbar: tools, colour, undo, redo, clear, the website's tools,
// clipping, the board and hiding. It floats above the overlays on every
// desktop, never takes the keyboard, and stays where the teacher drags it.
class Balk : public QWidget {
    Q_OBJECT
public:
    // What the toolbar starts outside the drawing state.
    struct Elders {
        std::function<void()> gereedschapVenster; // the website's board tools
        std::function<void()> digibord;           // the board page in the browser
        // Opens Brimvel's menu beside a place on screen (global, Qt's pixels); none: no menu.
        std::function<void(const QRect&)> menu;
    };

    static constexpr int hoekStraal = 24;

    // Builds the buttons, places the window on `schermen` and shows the state;
    // does not show the window.
    Balk(Bediening& baas, const QList<Scherm>& schermen, Elders elders);

    // Brings every button up to date with the controller.
    void pas();
    // Stores the current place for the next start.
    void bewaarPlek();
    // The bottom-left corner in global points (y upwards).
    QPointF plek() const;
    // The screens or their visible frames changed (a panel came, went or
    // grew): the toolbar goes where it belongs on them now.
    void volg(const QList<Scherm>& schermen);
    // Shows the menu button, for a desktop without a tray; the right click on
    // the grip opens the menu either way.
    void zetMenuKnop(bool zichtbaar);

    const QList<QPair<Stuk, BalkKnop*>>& stukken() const { return stukken_; }
    BalkKnop* terugKnop() const { return terugKnop_; }
    BalkKnop* opnieuwKnop() const { return opnieuwKnop_; }
    BalkKnop* wisKnop() const { return wisKnop_; }
    BalkKnop* kleurKnop() const { return kleurKnop_; }
    BalkKnop* menuKnop() const { return menuKnop_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void plaats(const QList<Scherm>& schermen);
    BalkKnop* knop(QHBoxLayout* rij, const char* symbool, const char* sleutel, char letter,
                   std::function<void()> blok);

    Bediening& baas_;
    QList<Scherm> schermen_;
    bool standaardPlek_ = true; // not a place the teacher chose
    QList<QPair<Stuk, BalkKnop*>> stukken_;
    BalkKnop* terugKnop_ = nullptr;
    BalkKnop* opnieuwKnop_ = nullptr;
    BalkKnop* wisKnop_ = nullptr;
    BalkKnop* kleurKnop_ = nullptr;
    BalkKnop* menuKnop_ = nullptr;
};
