/*
 * Writes a Control+Alt+letter hot key as this platform does: the Mac's symbols, or the words
 * `ctrl` and "Alt". It also rewrites every such key inside a text.
 */
#include "platform/toetsnaam.h"

namespace Toetsnaam {

namespace {
// macOS only: the Mac's symbols for Control and Option.
const QString macTeken = QStringLiteral("⌃⌥");
} // namespace

bool isMac() {
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

QString combinatie(QChar letter, const QString& ctrl) {
#ifdef Q_OS_MACOS
    Q_UNUSED(ctrl);
    return macTeken + letter.toUpper();
#else
    return ctrl + QStringLiteral("+Alt+") + letter.toUpper();
#endif
}

QString inTekst(const QString& tekst, const QString& ctrl) {
    QString uit;
    qsizetype van = 0;
    // The loop needs a character after "⌃⌥", so a trailing "⌃⌥" stays as it is; whatever character
    // follows is taken as the letter. "Druk ⌃⌥b" with "Ctrl" becomes "Druk Ctrl+Alt+B".
    for (qsizetype i = tekst.indexOf(macTeken); i >= 0 && i + macTeken.size() < tekst.size();
         i = tekst.indexOf(macTeken, van)) {
        uit += QStringView(tekst).sliced(van, i - van);
        uit += combinatie(tekst[i + macTeken.size()], ctrl);
        van = i + macTeken.size() + 1;
    }
    uit += QStringView(tekst).sliced(van);
    return uit;
}

} // namespace Toetsnaam
