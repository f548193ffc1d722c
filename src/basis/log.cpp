#include "basis/log.h"

#include "platform/mappen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSaveFile>

namespace {

// Threads of the process write too; one line at a time.
QMutex slot;
// The message written last, and how often it came since, itself included: a
// message that comes again and again (a website that is down, polled every
// two seconds) is written once, and its count when something else comes.
QString vorige;
qint64 keer = 0;

void voegToe(const QString& bericht) {
    const QString map = Mappen::data();
    QDir().mkpath(map); // a failure shows up below, when the file cannot be written

    const QByteArray regel =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + "  " + bericht + "\n").toUtf8();

    QFile bestand(Log::pad());
    // Full: the log becomes the one before, which it replaces, and a new one begins.
    if (bestand.exists() && bestand.size() + regel.size() > Log::grens) {
        QFile::remove(Log::vorigePad());
        QFile::rename(Log::pad(), Log::vorigePad());
    }
    if (bestand.exists() && bestand.open(QIODevice::WriteOnly | QIODevice::Append)) {
        bestand.write(regel);
        bestand.close();
        return;
    }
    if (bestand.exists()) return; // there but not writable: the line is lost, the file is left alone

    // A new log is written whole, through a temporary file, so a crash never
    // leaves half a first line behind.
    QSaveFile nieuw(Log::pad());
    if (!nieuw.open(QIODevice::WriteOnly)) return;
    nieuw.write(regel);
    nieuw.commit();
}

// The count of the message before, when it came more than once; not when the
// log that holds that message has gone since.
void sluitHerhaling() {
    if (keer > 1 && QFile::exists(Log::pad()))
        voegToe(QStringLiteral("… ") + QString::number(keer) + QStringLiteral(" times"));
    keer = 0;
}

// A run of repeats still open when the process ends is counted too.
struct BijHetEinde {
    ~BijHetEinde() {
        QMutexLocker l(&slot);
        sluitHerhaling();
    }
} bijHetEinde;

} // namespace

QString Log::pad() {
    return Mappen::data() + "/log.txt";
}

QString Log::vorigePad() {
    return Mappen::data() + "/log.1.txt";
}

void Log::schrijf(const QString& bericht) {
    QMutexLocker l(&slot);
    // A log removed since is begun again with the line, not with silence.
    if (keer > 0 && bericht == vorige && QFile::exists(pad())) {
        ++keer;
        return;
    }
    sluitHerhaling();
    voegToe(bericht);
    vorige = bericht;
    keer = 1;
}
