/*
 * Converts design sizes into application fonts.
 */
#include "basis/letter.h"

#include <QGuiApplication>
#include <QPaintDevice>

namespace Letter {

QFont systeem(qreal punten, QFont::Weight gewicht, const QPaintDevice* apparaat) {
    QFont f = QGuiApplication::font();
    const qreal dpi = apparaat && apparaat->logicalDpiY() > 0 ? apparaat->logicalDpiY() : 96.0;
    // 12 design points at 96 DPI become 9 points, drawn 12 logical pixels tall.
    f.setPointSizeF(punten * 72.0 / dpi);
    f.setWeight(gewicht);
    return f;
}

} // namespace Letter
