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

// The system font at `punten` points. Brimvel measures in points of 1/72 inch
// at 72 per inch, which are Qt's logical pixels, so the size is converted
// through the device's logical resolution.
QFont letter(qreal punten, QFont::Weight gewicht, const QPaintDevice* apparaat);

} // namespace Stijl
