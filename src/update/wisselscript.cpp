#include "update/wisselscript.h"

namespace Wisselscript {

QString aanhalen(const QString& pad) {
    QString binnen = pad;
    binnen.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + binnen + u'\'';
}

QString maak(qint64 pid, const QString& app, const QString& nieuw, const QString& programma) {
    const QString h = aanhalen(app);
    const QString oud = h + ".oud"; // directly after the closing quote: the same shell word
    const QString n = aanhalen(nieuw);
    // Line 3 restores only when the old folder was moved aside, and first
    // removes whatever a failed copy left in its place: moving the backup onto
    // a partial copy would put it inside that copy instead. The backup is
    // removed only after a good copy, so a failure there loses nothing.
    return "while kill -0 " + QString::number(pid) + " 2>/dev/null; do sleep 0.5; done\n" + "rm -rf " + oud +
           "\n" + "mv " + h + " " + oud + " && { cp -a " + n + " " + h + " || { rm -rf " + h + "; mv " + oud +
           " " + h + "; false; }; } && rm -rf " + oud + "\n" + aanhalen(programma) +
           " >/dev/null 2>&1 </dev/null &";
}

} // namespace Wisselscript
