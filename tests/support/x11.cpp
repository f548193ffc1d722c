#include "support/x11.h"

#include "support/hulp.h"

#include <QProcess>
#include <QTest>

namespace X11 {

bool xdotool(const QStringList& argumenten) {
    QProcess p;
    p.start("xdotool", argumenten);
    // Keep our own event loop turning: the X server waits for us to answer.
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool zichtbaar(QWidget* venster, int ms) {
    const bool klaar = QTest::qWaitForWindowExposed(venster, ms);
    Hulp::draai(100);
    return klaar;
}

QStringList zoekZichtbaar(const QString& naam) {
    QProcess p;
    p.start("xdotool", {"search", "--onlyvisible", "--name", naam});
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace X11
