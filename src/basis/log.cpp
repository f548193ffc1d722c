#include "basis/log.h"

#include "platform/mappen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// Where that message went and how long the log was after it: a repeat only
// counts while it would stand straight under it (no other process wrote to
// the log since, and the log was not removed or replaced).
QString laatstePad;
qint64 laatsteGrootte = -1;

void voegToe(const QString& bericht) {
    laatsteGrootte = -1;
    const QString map = Mappen::data();
    QDir().mkpath(map); // a failure shows up below, when the file cannot be written

    const QByteArray regel =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + "  " + bericht + "\n").toUtf8();

    laatstePad = Log::pad();
    QFile bestand(laatstePad);
    // Full: the log becomes the one before, which it replaces, and a new one begins.
    if (bestand.exists() && bestand.size() + regel.size() > Log::grens) {
        QFile::remove(Log::vorigePad());
        QFile::rename(Log::pad(), Log::vorigePad());
    }
    if (bestand.exists() && bestand.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (bestand.write(regel) == regel.size()) laatsteGrootte = bestand.size();
        bestand.close();
        return;
    }
    if (bestand.exists()) return; // there but not writable: the line is lost, the file is left alone

    // A new log is written whole, through a temporary file, so a crash never
    // leaves half a first line behind.
    QSaveFile nieuw(Log::pad());
    if (!nieuw.open(QIODevice::WriteOnly)) return;
    nieuw.write(regel);
    if (nieuw.commit()) laatsteGrootte = regel.size();
}

// Whether the log still ends with the line written last.
bool loptDoor() {
    return laatsteGrootte >= 0 && Log::pad() == laatstePad && QFileInfo(laatstePad).size() == laatsteGrootte;
}

// The count of the message before, when it came more than once: under it, or
// with the message again where another process wrote to the log in between;
// not at all when the log that held it has gone.
void sluitHerhaling() {
    if (keer > 1) {
        const QString aantal = QStringLiteral("… ") + QString::number(keer) + QStringLiteral(" times");
        if (loptDoor())
            voegToe(aantal);
        else if (Log::pad() == laatstePad && QFile::exists(laatstePad))
            voegToe(aantal + QStringLiteral(": ") + vorige);
    }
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
    if (keer > 0 && bericht == vorige && loptDoor()) {
        ++keer;
        return;
    }
    sluitHerhaling();
    voegToe(bericht);
    vorige = bericht;
    keer = 1;
}
