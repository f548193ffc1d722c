#pragma once

#include <QString>

// How this platform writes a hot key of Control+Alt with a letter: the Mac's
// key symbols ("⌃⌥B") on macOS, the words on the keys elsewhere ("Ctrl+Alt+B").
namespace Toetsnaam {

// Whether the words of this platform are the Mac's: its key symbols, and "this
// Mac" where other computers say "this computer".
bool isMac();

// `ctrl`: what the Control key says in the teacher's language ("Ctrl", "Strg").
QString combinatie(QChar letter, const QString& ctrl);
// `tekst` with every "⌃⌥" and a letter written the way of this platform.
QString inTekst(const QString& tekst, const QString& ctrl);

} // namespace Toetsnaam
