#include "basis/log.h"

#include "platform/mappen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

QString Log::pad() {
    return Mappen::data() + "/log.txt";
}

void Log::schrijf(const QString& bericht) {
    const QString map = Mappen::data();
    QDir().mkpath(map); // a failure shows up below, when the file cannot be written

    const QByteArray regel =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + "  " + bericht + "\n").toUtf8();

    QFile bestand(pad());
    if (bestand.exists() && bestand.open(QIODevice::WriteOnly | QIODevice::Append)) {
        bestand.write(regel);
        bestand.close();
        return;
    }
    if (bestand.exists()) return; // there but not writable: the line is lost, the file is left alone

    // A new log is written whole, through a temporary file, so a crash never
    // leaves half a first line behind.
    QSaveFile nieuw(pad());
    if (!nieuw.open(QIODevice::WriteOnly)) return;
    nieuw.write(regel);
    nieuw.commit();
}
