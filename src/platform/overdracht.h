#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The socket between a later launch and the running Brimvel, seen from the launch: a plain socket
// that needs no application object and no event loop, so a launch that only passes something on
// loads nothing but Qt's core before it ends.
namespace Overdracht {

// On Linux a name in the abstract socket namespace, which needs no folder and leaves nothing
// behind after a crash; elsewhere a socket in the runtime folder, or the temporary folder where
// there is none. One per user and X display.
QString standaardNaam();

// True when a Brimvel of this user listens on `naam`; it has then been sent `regels`, one line
// each (none at all is fine). Waits a second at most for a Brimvel that does not take the call.
bool meldBijLopende(const QString& naam, const QList<QByteArray>& regels);

// Whether the process at the other end of the connected socket `fd` runs as this user.
bool vanDezeGebruiker(int fd);

} // namespace Overdracht
