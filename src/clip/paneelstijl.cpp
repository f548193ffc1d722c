/*
 * Gives the send panel a fixed light look whatever the desktop theme, built from a few colour
 * helpers, a font helper and one palette. `licht` builds the palette from `grijs` and `secundair`,
 * and `maakLicht` puts that palette and one shared Fusion style on a window and on the widgets it
 * already holds.
 */
#include "clip/paneelstijl.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace PaneelStijl {

QColor inkt() {
    return QColor(23, 44, 73);
}

// All three channels get the same fraction, so the colour is a neutral grey: `grijs(0.93)` gives
// about 237 of 255 per channel.
QColor grijs(double niveau) {
    return QColor::fromRgbF(float(niveau), float(niveau), float(niveau));
}

QColor secundair() {
    return QColor(0x6e, 0x6e, 0x73);
}

QColor rood() {
    return QColor(255, 59, 48);
}

// Keeps the application font's family and changes only the size, in pixels, and the weight.
QFont letter(int grootte, QFont::Weight gewicht) {
    QFont f = QApplication::font();
    f.setPixelSize(grootte);
    f.setWeight(gewicht);
    return f;
}

QPalette licht() {
    QPalette p;
    const QColor tekst(0x1d, 0x1d, 0x1f);
    // Active and Inactive get the same colours, so the panel looks the same when it loses the
    // focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, grijs(0.93));
        p.setColor(g, QPalette::WindowText, tekst);
        p.setColor(g, QPalette::Base, Qt::white);
        p.setColor(g, QPalette::AlternateBase, grijs(0.96));
        p.setColor(g, QPalette::Text, tekst);
        p.setColor(g, QPalette::Button, grijs(0.98));
        p.setColor(g, QPalette::ButtonText, tekst);
        p.setColor(g, QPalette::Highlight, QColor(0, 122, 255));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::PlaceholderText, secundair());
        p.setColor(g, QPalette::ToolTipBase, Qt::white);
        p.setColor(g, QPalette::ToolTipText, tekst);
        p.setColor(g, QPalette::Light, Qt::white);
        p.setColor(g, QPalette::Midlight, grijs(0.9));
        p.setColor(g, QPalette::Mid, grijs(0.75));
        p.setColor(g, QPalette::Dark, grijs(0.6));
        p.setColor(g, QPalette::Shadow, grijs(0.4));
    }
    // Disabled text in any of the three text roles turns one lighter grey.
    const QColor uit(0xa0, 0xa0, 0xa5);
    p.setColor(QPalette::Disabled, QPalette::Window, grijs(0.93));
    p.setColor(QPalette::Disabled, QPalette::Base, grijs(0.97));
    p.setColor(QPalette::Disabled, QPalette::Button, grijs(0.95));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, uit);
    return p;
}

void maakLicht(QWidget* venster) {
    // One style for the panel: a dark desktop style would draw its own colours.
    static QStyle* fusion = QStyleFactory::create("Fusion");
    venster->setPalette(licht());
    if (fusion) {
        venster->setStyle(fusion);
        // Only children present at this call get the style, so the function belongs after the
        // window is built.
        for (QWidget* w : venster->findChildren<QWidget*>())
            w->setStyle(fusion);
    }
}

} // namespace PaneelStijl
