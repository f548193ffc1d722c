#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Brimvel's own symbols, one per name ("pencil", "trash", ...): simple strokes
// drawn for the toolbar and the tray, rendered sharp at any scale and in one colour.
namespace Iconen {

bool bestaat(const QString& naam);
// The symbol `naam`, `punten` square, in `kleur`, at `schaal` device pixels per
// point (the pixmap carries that ratio). Null when there is no such symbol.
QPixmap beeld(const QString& naam, qreal punten, const QColor& kleur, qreal schaal);

} // namespace Iconen
