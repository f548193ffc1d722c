#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QStyle;
class QWidget;

// The send panel's look: always light, whatever the desktop's theme.
namespace PaneelStijl {

// Title and status line: the house navy.
QColor inkt();
// A grey level: the same red, green and blue.
QColor grijs(double niveau);
QColor secundair();
QColor rood();
// The system font at `grootte` points (a point is a device-independent pixel).
QFont letter(int grootte, QFont::Weight gewicht = QFont::Normal);
QPalette licht();
// Gives `venster` and everything in it the light look.
void maakLicht(QWidget* venster);

} // namespace PaneelStijl
