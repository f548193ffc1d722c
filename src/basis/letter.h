#pragma once

#include <QFont>

class QPaintDevice;

// The one rule for sizes of type in the design: a point there is 1/72 inch at 72 per inch, which
// is Qt's logical pixel, so a size in points is converted through the device's logical
// resolution. Every window of Brimvel sizes its type through this.
namespace Letter {

// The system font at `punten` design points (logical pixels) on `apparaat`; 96 per inch when
// there is no device.
QFont systeem(qreal punten, QFont::Weight gewicht, const QPaintDevice* apparaat);

} // namespace Letter
