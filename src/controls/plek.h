#pragma once

#include "platform/schermen.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <optional>

// Where the toolbar and the notice go, in global points (y upwards): each
// window is placed by its bottom-left corner.
namespace Plek {

// A stored toolbar place closer than this to a screen's edge is not trusted.
inline constexpr qreal randMarge = 40;
// The toolbar's default place: this far above the bottom of the visible frame.
inline constexpr qreal balkBoven = 12;
// The notice's bottom edge: this far above the bottom of the visible frame,
// clear of a toolbar in its default place.
inline constexpr qreal meldingBoven = 130;

// The toolbar's corner: the stored one when it lies on a screen and clear of
// its edges (moved just far enough to lie within that screen's visible frame,
// off the desktop's panels), otherwise centred on the first screen's visible
// frame. Nothing without screens.
std::optional<QPointF> balk(std::optional<QPointF> bewaard, QSizeF grootte, const QList<Scherm>& schermen);
// The corner moved just far enough for the window to lie within the screen's visible frame.
QPointF binnenZicht(QPointF linksOnder, QSizeF grootte, const Scherm& scherm);
// The notice's corner: centred on the first screen's visible frame, however wide.
std::optional<QPointF> melding(QSizeF grootte, const QList<Scherm>& schermen);

// A window's Qt top-left from its corner, and back.
QPoint naarQt(QPointF linksOnder, QSizeF grootte, qreal hoofdHoogte);
QPointF vanQt(const QRect& geometrie, qreal hoofdHoogte);

} // namespace Plek
