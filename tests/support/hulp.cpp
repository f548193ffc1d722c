/*
 * Helpers that let tests wait while the event loop keeps running, and follow child processes
 * through /proc. `wachtTot` and `draai` handle events for up to 20 ms, then sleep 5 ms, and
 * repeat. `nakomelingen` reads the parent of every /proc entry, then walks from the given pid down
 * through its children. `wachtTotWeg` polls those pids until each one is gone or a zombie.
 * `verschil` counts differing pixels.
 */
#include "support/hulp.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>

namespace Hulp {

// When the deadline passes, `klaar()` is asked once more, so a condition that came true during the
// last turn still counts. Each turn takes about 5 to 25 ms.
bool wachtTot(const std::function<bool()>& klaar, int ms) {
    QElapsedTimer t;
    t.start();
    while (!klaar()) {
        if (t.elapsed() > ms) return klaar();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void draai(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

namespace {

// The parent and state of a process from /proc/<pid>/stat (the name, in brackets, may hold spaces).
bool stat(qint64 pid, qint64* ouder, char* toestand) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray regel = f.readAll();
    // The name in brackets may hold spaces or ')', so the last ')' is used. `eind + 2` skips ") "
    // to reach the state letter, which is followed by the parent pid.
    const qsizetype eind = regel.lastIndexOf(')');
    if (eind < 0) return false;
    const QList<QByteArray> velden = regel.mid(eind + 2).split(' ');
    if (velden.size() < 2 || velden[0].isEmpty()) return false;
    if (toestand) *toestand = velden[0][0];
    if (ouder) *ouder = velden[1].toLongLong();
    return true;
}

} // namespace

QList<qint64> nakomelingen(qint64 pid) {
    QMultiMap<qint64, qint64> kinderen;
    // A process that ends between the listing and the read fails `stat` and is skipped.
    for (const QString& naam : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool getal = false;
        const qint64 p = naam.toLongLong(&getal);
        qint64 ouder = 0;
        if (getal && stat(p, &ouder, nullptr)) kinderen.insert(ouder, p);
    }
    QList<qint64> uit;
    QList<qint64> open{pid};
    // The walk is breadth-first. If 11 and 12 are children of 10, and 13 is a child of 11, the
    // queue goes [10], [11, 12], [12, 13], [13], and the result is 11, 12, 13.
    while (!open.isEmpty()) {
        const QList<qint64> deze = kinderen.values(open.takeFirst());
        uit << deze;
        open << deze;
    }
    return uit;
}

bool wachtTotWeg(const QList<qint64>& pids, int ms) {
    return wachtTot(
        [&] {
            for (const qint64 p : pids) {
                char toestand = 0;
                // A process counts as gone when its stat file cannot be read or its state is 'Z'.
                if (stat(p, nullptr, &toestand) && toestand != 'Z') return false;
            }
            return true;
        },
        ms);
}

qsizetype verschil(const QImage& a, const QImage& b) {
    // When the sizes differ, every pixel of `a` counts: a 100×50 image gives 5000.
    if (a.size() != b.size()) return qsizetype(a.width()) * a.height();
    // Both images are turned into one 32-bit format, so each pixel compares as a single word. In
    // premultiplied form, any two fully transparent pixels compare equal.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qsizetype n = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const quint32*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const quint32*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            n += p[c] != q[c];
    }
    return n;
}

} // namespace Hulp
