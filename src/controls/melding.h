#pragma once

#include "platform/schermen.h"

#include <QFont>
#include <QWidget>
#include <chrono>

// A short message (or a few lines of one) in a dark pill near the bottom of the first screen. It
// never takes a click or the keyboard, and closes itself after a while; the
// controller closes it sooner when a newer message replaces it.
class Melding : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duur{3000};

    // Shows `tekst` at once, one line per line of the text, for `hoelang`.
    // The window deletes itself when it closes.
    Melding(const QString& tekst, const QList<Scherm>& schermen, std::chrono::milliseconds hoelang = duur);

    const QString& tekst() const { return tekst_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString tekst_;
    QFont letter_;
};
