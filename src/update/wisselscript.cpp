/*
 * Builds a POSIX shell script as text. Every path in it passes through aanhalen, so the shell
 * neither splits nor expands any path.
 */
#include "update/wisselscript.h"

namespace Wisselscript {

QString aanhalen(const QString& pad) {
    QString binnen = pad;
    // Each quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    binnen.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + binnen + u'\'';
}

QString maak(qint64 pid, const QString& app, const QString& nieuw, const QString& wisselaar,
             const QString& programma) {
    const QString n = aanhalen(nieuw);
    return "while kill -0 " + QString::number(pid) + " 2>/dev/null; do sleep 0.5; done\n" +
           aanhalen(wisselaar) + " --wissel " + n + " " + aanhalen(app) + " && rm -rf " + n + "\n" +
           aanhalen(programma) + " >/dev/null 2>&1 </dev/null &";
}

} // namespace Wisselscript
