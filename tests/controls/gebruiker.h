#pragma once

// Drives the X server from outside, as a teacher would: xdotool presses keys
// and moves and clicks the real pointer.
#include "support/hulp.h"

#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace Gebruiker {

inline int xdotool(const QStringList& opdracht) {
    return QProcess::execute("xdotool", opdracht);
}

inline QString getal(int n) {
    return QString::number(n);
}

// For example "ctrl+alt+p".
inline void toets(const QString& combinatie) {
    xdotool({"key", combinatie});
}

inline void klik(QPoint p) {
    xdotool({"mousemove", getal(p.x()), getal(p.y()), "click", "1"});
}

// Presses at the first point, moves through the others and lets go at the last.
inline void sleep(const QList<QPoint>& punten) {
    QStringList opdracht{"mousemove", getal(punten.first().x()), getal(punten.first().y()), "mousedown", "1"};
    for (const QPoint& p : punten.sliced(1))
        opdracht << "sleep"
                 << "0.02"
                 << "mousemove" << getal(p.x()) << getal(p.y());
    opdracht << "sleep"
             << "0.02"
             << "mouseup"
             << "1";
    xdotool(opdracht);
}

inline QPoint midden(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

// Until the window is on screen and the X server has drawn it.
inline bool zichtbaar(const QWidget* w) {
    return Hulp::wachtTot(
        [w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); });
}

} // namespace Gebruiker
