/*
 * Drives the X server from outside by running xdotool as a child process while this process's
 * event loop keeps turning. Every helper goes through draaiProces, which allows 10 s to start and
 * 30 s to finish, kills a program still running after that, and counts only a normal exit with
 * code 0 as success.
 */
#include "support/x11.h"

#include "support/hulp.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

namespace X11 {

namespace {

// Runs the program to its end with the event loop turning; true when it succeeded.
bool draaiProces(QProcess& p, const QString& programma, const QStringList& argumenten) {
    p.start(programma, argumenten);
    if (!p.waitForStarted(10000)) return false;
    // Polling through wachtTot instead of blocking in waitForFinished lets this process's windows
    // answer the X server while xdotool runs.
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 30000);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool voerUit(const QString& programma, const QStringList& argumenten) {
    QProcess p;
    return draaiProces(p, programma, argumenten);
}

bool xdotool(const QStringList& argumenten) {
    return voerUit("xdotool", argumenten);
}

void rondgang() {
    // QGuiApplication::sync asks the server for an answer and handles the events before it.
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

bool toets(const QString& combinatie) {
    return xdotool({"key", combinatie});
}

bool klik(QPoint p) {
    return xdotool({"mousemove", getal(p.x()), getal(p.y()), "click", "1"});
}

bool sleep(const QList<QPoint>& punten) {
    // The list must not be empty. For (10,20),(30,40) the command becomes: mousemove 10 20
    // mousedown 1 sleep 0.02 mousemove 30 40 sleep 0.02 mouseup 1.
    QStringList opdracht{"mousemove", getal(punten.first().x()), getal(punten.first().y()), "mousedown", "1"};
    for (const QPoint& p : punten.sliced(1))
        opdracht << "sleep"
                 << "0.02"
                 << "mousemove" << getal(p.x()) << getal(p.y());
    opdracht << "sleep"
             << "0.02"
             << "mouseup"
             << "1";
    return xdotool(opdracht);
}

bool zichtbaar(const QWidget* venster, int ms) {
    const bool klaar = Hulp::wachtTot(
        [venster] {
            return venster->isVisible() && venster->windowHandle() && venster->windowHandle()->isExposed();
        },
        ms);
    // Let the compositor draw it before anyone looks or clicks.
    Hulp::draai(100);
    return klaar;
}

QStringList zoekZichtbaar(const QString& naam) {
    QProcess p;
    // The success flag is ignored here: whatever xdotool printed is used, and no output gives an
    // empty list.
    draaiProces(p, "xdotool", {"search", "--onlyvisible", "--name", naam});
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace X11
