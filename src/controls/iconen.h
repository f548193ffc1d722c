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

// What beeld() will be asked for soon.
struct Vraag {
    QString naam;
    qreal punten;
    QColor kleur;
    qreal schaal;
};
// Draws `vragen` on a worker thread meanwhile the caller goes on; beeld() then hands over a
// drawing made ahead for the same question, waiting for the worker if it is not done yet. For a
// window about to appear, whose first paint would otherwise draw every symbol itself. Drawings
// asked for earlier and never taken are dropped.
void tekenVooruit(QList<Vraag> vragen);

// Brimvel's own mark for a panel: a light disc on a dark panel, a dark one on a light panel.
QIcon paneel(bool donker);

} // namespace Iconen
