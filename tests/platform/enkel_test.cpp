// One Brimvel per user and display: the socket between a later launch and the running one.
#include "platform/enkel.h"
#include "platform/overdracht.h"
#include "support/hulp.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString naam() {
    return "brimvel-proef-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

TEST(SingleInstance, ALaterLaunchHandsItsLinesToTheRunningOne) {
    const QString n = naam();
    QList<QByteArray> ontvangen;
    Enkel lopend(n);
    EXPECT_FALSE(Enkel(n).meldBijLopende({"heropen"})) << "nobody listens yet";
    ASSERT_TRUE(lopend.luister([&](const QByteArray& r) { ontvangen.append(r); }));

    EXPECT_TRUE(Enkel(n).meldBijLopende({"pen", "undo"}));
    EXPECT_TRUE(Enkel(n).meldBijLopende({}));
    EXPECT_TRUE(Enkel(n).meldBijLopende({"heropen"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return ontvangen.size() == 3; }, 10000));
    EXPECT_EQ(ontvangen, (QList<QByteArray>{"pen", "undo", "heropen"}));

    // Started at the same moment: the second cannot take the name, says why,
    // and can still hand over to the first.
    Enkel tweede(n);
    EXPECT_FALSE(tweede.luister([](const QByteArray&) {}));
    EXPECT_FALSE(tweede.fout().isEmpty());
    EXPECT_TRUE(tweede.meldBijLopende({"clear"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return ontvangen.size() == 4; }, 10000));
}

TEST(SingleInstance, HoldsWithoutAUsableRuntimeFolder) {
    const QByteArray oudeMap = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oudScherm = qgetenv("DISPLAY");
    // A display of its own, so the default name is nobody else's.
    qputenv("DISPLAY", (":" + naam()).toUtf8());
    for (const QByteArray& map : {QByteArray("/nonexistent/brimvel"), QByteArray("/proc"), QByteArray()}) {
        SCOPED_TRACE(map.constData());
        if (map.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", map);
        QList<QByteArray> ontvangen;
        Enkel lopend;
        ASSERT_TRUE(lopend.luister([&](const QByteArray& r) { ontvangen.append(r); }))
            << lopend.fout().toStdString();
        EXPECT_TRUE(Enkel().meldBijLopende({"pen"}));
        EXPECT_TRUE(Hulp::wachtTot([&] { return ontvangen == QList<QByteArray>{"pen"}; }, 10000));
    }
    qputenv("XDG_RUNTIME_DIR", oudeMap);
    qputenv("DISPLAY", oudScherm);
}

TEST(SingleInstance, AConnectionThatSendsNoLineIsDropped) {
    const QString n = naam();
    QList<QByteArray> ontvangen;
    Enkel lopend(n);
    ASSERT_TRUE(lopend.luister([&](const QByteArray& r) { ontvangen.append(r); }));

    QLocalSocket s;
    s.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    s.connectToServer(n);
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write(QByteArray(2000, 'x'));
    s.flush();
    EXPECT_TRUE(Hulp::wachtTot([&] { return s.state() == QLocalSocket::UnconnectedState; }, 10000));
    EXPECT_TRUE(ontvangen.isEmpty());

    // The running one still listens.
    EXPECT_TRUE(Enkel(n).meldBijLopende({"redo"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return ontvangen == QList<QByteArray>{"redo"}; }, 10000));
}

// Another local user took the abstract name first: Brimvel listens on its socket file instead
// (owner-only; a file left by a crash is no obstacle), and later launches still find it there.
TEST(SingleInstance, ANameSquattedByAnotherUserFallsBackToTheRuntimeFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a process of another user takes root";
    const QString n = naam();
    int klaar[2];
    ASSERT_EQ(::pipe(klaar), 0);
    const pid_t kraker = ::fork();
    ASSERT_GE(kraker, 0);
    if (kraker == 0) {
        // The other user: nobody.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const auto adres = Overdracht::adres(n.toStdString(), true);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (!adres || ::bind(s, adres->sa(), adres->lengte) != 0 || ::listen(s, 8) != 0) ::_exit(1);
        (void)!::write(klaar[1], "k", 1);
        for (;;)
            ::pause();
    }
    ::close(klaar[1]);
    char c = 0;
    ASSERT_EQ(::read(klaar[0], &c, 1), 1);
    ::close(klaar[0]);

    const QString map = QDir::tempPath() + "/" + naam();
    ASSERT_TRUE(QDir().mkpath(map));
    const QString bestand = map + "/brimvel.sock";
    // What a crashed Brimvel leaves: a socket file nobody listens on.
    {
        const auto adres = Overdracht::adres(bestand.toStdString(), false);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(s, adres->sa(), adres->lengte), 0);
        ::close(s);
    }

    QList<QByteArray> ontvangen;
    Enkel lopend(n, bestand);
    EXPECT_TRUE(lopend.luister([&](const QByteArray& r) { ontvangen.append(r); }))
        << lopend.fout().toStdString();
    EXPECT_EQ(lopend.uitwijk(), bestand);
    EXPECT_EQ(QFileInfo(bestand).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(Enkel(n, bestand).meldBijLopende({"pen"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return ontvangen == QList<QByteArray>{"pen"}; }, 10000));
    // A second one of this user does not take the file from the first.
    EXPECT_FALSE(Enkel(n, bestand).luister([](const QByteArray&) {}));

    ::kill(kraker, SIGKILL);
    ::waitpid(kraker, nullptr, 0);
    QDir(map).removeRecursively();
}
