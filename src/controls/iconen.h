#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// Brimvel's own symbols, one per name ("pencil", "trash", ...): simple strokes
// drawn for the toolbar and the tray, rendered sharp at any scale and in one colour.
namespace Iconen {

bool bestaat(const QString& naam);
// The symbol `naam`, `punten` square, in `kleur`, at `schaal` device pixels per
// point (the pixmap carries that ratio). Null when there is no such symbol.
QPixmap beeld(const QString& naam, qreal punten, const QColor& kleur, qreal schaal);

// Brimvel's own mark for a panel: a light disc on a dark panel, a dark one on a light panel.
QIcon paneel(bool donker);

} // namespace Iconen
