#pragma once

#include <QUrl>

class QMessageBox;

// The alert for a session that does not let Brimvel read the screen (a Wayland
// desktop without a grab for X11 programs): what to do, and a button to the
// explanation.
namespace Toestemming {

// Runs the alert modally; with the first button the explanation opens.
void vraag();
// The alert itself, not yet shown; the first button opens the explanation.
QMessageBox* maakMelding();
// Where the explanation lives: the README section shipped with Brimvel.
QUrl hulpAdres();

} // namespace Toestemming
