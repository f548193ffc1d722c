#pragma once

// The desktop as a teacher meets it, read and driven from outside: Brimvel
// as its own process, other programs' windows, and what the X server and the
// window manager say about them (through xdotool, xprop and wmctrl).
#include "support/hulp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <memory>

namespace Bureaublad {

struct Uitvoer {
    int code = -1;
    QString tekst;
    QString fout; // what it wrote on standard error
};

// Runs a program and waits for it, keeping this process's events flowing:
// the X server may be waiting for a window of ours to answer.
inline Uitvoer voerUit(const QString& programma, const QStringList& argumenten, int ms = 20000) {
    QProcess p;
    p.start(programma, argumenten);
    Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, ms);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline bool xdotool(const QStringList& argumenten) {
    return voerUit("xdotool", argumenten).code == 0;
}

inline QList<quint32> ids(const QString& tekst) {
    QList<quint32> uit;
    for (const QString& regel : tekst.split('\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 id = regel.trimmed().split(' ').first().toUInt(&ok, 0);
        if (ok) uit.append(id);
    }
    return uit;
}

// Windows whose name matches `naam` (a regular expression); only mapped ones
// when `zichtbaar`; only those of process `pid` when it is not 0.
inline QList<quint32> zoek(const QString& naam, bool zichtbaar, qint64 pid = 0) {
    QStringList a{"search"};
    if (zichtbaar) a << "--onlyvisible";
    if (pid)
        a << "--all"
          << "--pid" << QString::number(pid);
    a << "--name" << naam;
    // A window that goes while xdotool looks at it ends the search with an X
    // error (the web engine makes and drops a few): then it is asked again.
    Uitvoer u;
    for (int keer = 0; keer < 10; ++keer) {
        u = voerUit("xdotool", a);
        if (!u.fout.contains("Error")) break;
    }
    return ids(u.tekst);
}

// The value of a property as xprop prints it after "=", empty when unset.
inline QString xprop(quint32 id, const char* eigenschap) {
    const QString uit = voerUit("xprop", {"-id", QString::number(id), eigenschap}).tekst;
    const qsizetype is = uit.indexOf(" = ");
    return is < 0 ? QString() : uit.mid(is + 3).trimmed();
}

inline QString wortelProp(const char* eigenschap) {
    const QString uit = voerUit("xprop", {"-root", eigenschap}).tekst;
    const qsizetype is = uit.indexOf(" = ");
    return is < 0 ? QString() : uit.mid(is + 3).trimmed();
}

// Whether an EWMH window manager runs (Openbox in ./test's second stage).
inline bool heeftWindowManager() {
    return voerUit("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).tekst.contains("window id");
}

inline int bureaus() {
    return wortelProp("_NET_NUMBER_OF_DESKTOPS").toInt();
}

// The windows a task bar lists: everything the window manager manages.
inline QList<quint32> taaklijst() {
    return ids(voerUit("wmctrl", {"-l"}).tekst);
}

// A program of another maker, ended with the test.
class Ander {
public:
    Ander(const QString& programma, const QStringList& argumenten) {
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(programma, argumenten);
    }
    ~Ander() {
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    QString uitvoer() {
        tekst_ += QString::fromLocal8Bit(p_.readAll());
        return tekst_;
    }
    qint64 pid() const { return p_.processId(); }

private:
    QProcess p_;
    QString tekst_;
};

// Brimvel as a teacher starts it: its own process, a home of its own.
class Brimvel {
public:
    Brimvel() {
        omgeving_ = QProcessEnvironment::systemEnvironment();
        for (const char* var :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            QDir().mkpath(thuis_.path() + "/" + var);
            omgeving_.insert(var, thuis_.path() + "/" + var);
        }
        QFile::setPermissions(thuis_.path() + "/XDG_RUNTIME_DIR",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        omgeving_.remove("QT_QPA_PLATFORM"); // chosen by Brimvel itself where DISPLAY is set
        // Where a runtime folder is missing, Qt makes one in the temporary folder: this home's.
        QDir().mkpath(thuis_.path() + "/tmp");
        omgeving_.insert("TMPDIR", thuis_.path() + "/tmp");
    }
    ~Brimvel() {
        if (p_.state() == QProcess::NotRunning) return;
        const QList<qint64> erbij = Hulp::nakomelingen(p_.processId());
        p_.terminate();
        if (!p_.waitForFinished(10000)) {
            p_.kill();
            p_.waitForFinished();
        }
        // Its web process closes its profile once Brimvel is gone; the home goes after that.
        Hulp::wachtTotWeg(erbij);
    }

    QProcessEnvironment& omgeving() { return omgeving_; }
    QString thuis() const { return thuis_.path(); }

    bool start(const QStringList& argumenten = {}) {
        p_.setProcessEnvironment(omgeving_);
        p_.setProcessChannelMode(QProcess::ForwardedChannels);
        p_.start(BRIMVEL_EXE, argumenten);
        return p_.waitForStarted(10000);
    }
    bool loopt() const { return p_.state() == QProcess::Running; }
    qint64 pid() const { return p_.processId(); }

    // A later launch with these arguments, in the same environment: its exit code.
    int later(const QStringList& argumenten) const {
        QProcess p;
        p.setProcessEnvironment(omgeving_);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(BRIMVEL_EXE, argumenten);
        Hulp::wachtTot([&] { return p.state() == QProcess::NotRunning; }, 30000);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QList<quint32> lagen(bool zichtbaar) const { return zoek("^Brimvel laag", zichtbaar, pid()); }
    QList<quint32> balk(bool zichtbaar) const { return zoek("^Brimvel balk$", zichtbaar, pid()); }

private:
    QTemporaryDir thuis_;
    QProcessEnvironment omgeving_;
    QProcess p_;
};

// Every window the X server maps from now on, seen through a connection of its own.
class Kaarten {
public:
    Kaarten() : c_(xcb_connect(nullptr, nullptr)) {
        const xcb_window_t wortel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t masker = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, wortel, XCB_CW_EVENT_MASK, &masker);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); // in force from here
    }
    ~Kaarten() { xcb_disconnect(c_); }

    // The windows mapped since the last call, once for every time they were.
    // A round trip first, so that whatever the server did before this call is
    // included.
    QList<quint32> gemapt() {
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        QList<quint32> uit;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY)
                uit.append(reinterpret_cast<xcb_map_notify_event_t*>(e)->window);
            free(e);
        }
        return uit;
    }

private:
    xcb_connection_t* c_;
};

} // namespace Bureaublad
