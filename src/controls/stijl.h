#pragma once

#include <QColor>
#include <QFont>

class QPaintDevice;

// The house look of the toolbar and the notice, the same on every desktop theme.
namespace Stijl {

inline const QColor inkt{23, 44, 73};    // symbols, labels, the notice's background
inline const QColor rand{223, 229, 238}; // toolbar border and separators
inline const QColor aan{230, 236, 245};  // the chosen tool's button
inline const QColor greepStip{138, 151, 171};

// The system font at `punten` design points (see basis/letter.h).
QFont letter(qreal punten, QFont::Weight gewicht, const QPaintDevice* apparaat);

} // namespace Stijl
