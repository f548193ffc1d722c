#pragma once

#include <QColor>
#include <QList>

// Brimvel's house colours, named once: the ink the teacher picks from, the
// highlighter's yellow, and the navy of the selection dim, its explanation and
// the login window.
namespace Kleuren {

inline QColor roze() {
    return QColor(214, 58, 111);
}
inline QColor blauw() {
    return QColor(27, 95, 217);
}
inline QColor groen() {
    return QColor(12, 138, 87);
}
inline QColor navy() {
    return QColor(23, 44, 73);
}
inline QColor markeerGeel() {
    return QColor::fromRgbF(1.0f, 0.82f, 0.25f, 1.0f);
}

// The pen colours in the order the colour button steps through them.
inline const QList<QColor>& pen() {
    static const QList<QColor> palet = {roze(), blauw(), groen(), navy()};
    return palet;
}

} // namespace Kleuren
