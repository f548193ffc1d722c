#pragma once

#include "drawing/baas.h"
#include "drawing/tekenvlak.h"

#include <QWidget>

#include <functional>

// The transparent window over one screen, holding that screen's drawing
// surface. It floats above ordinary windows on every desktop, lets clicks
// through while pointing, and takes the keyboard only for the selection tools.
class Laag : public QWidget {
    Q_OBJECT
public:
    // `hoofdHoogte`: the primary screen's height, to place the window in Qt's coordinates.
    Laag(const Scherm& scherm, Baas& baas, qreal hoofdHoogte);

    Tekenvlak* vlak() const { return vlak_; }
    const Scherm& scherm() const { return scherm_; }
    // The same screen, read again after a change of the screens: the window
    // follows where Qt now places it, ink and all staying.
    void zetScherm(const Scherm& scherm, qreal hoofdHoogte);
    // Hands the surface over to the caller; the overlay goes without it.
    Tekenvlak* geefVlak();

    // Follows the chosen tool: click-through, focus, background, cursor.
    void pasAan(Stuk gekozen);

    // Without a compositor the window cannot be see-through: it then takes
    // the shape of its ink instead (see InktVorm).
    void zetGevormd(bool gevormd);
    bool gevormd() const { return gevormd_; }
    // Called when the pointer, held for this window, is over another screen.
    void zetBuiten(std::function<void()> buiten) { buiten_ = std::move(buiten); }

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void meldZichtbaar();

    Scherm scherm_;
    Tekenvlak* vlak_;
    bool gevormd_ = false;
    std::function<void()> buiten_;
};
