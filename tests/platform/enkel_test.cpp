// One Brimvel per user and display: the socket between a later launch and the running one.
#include "platform/enkel.h"
#include "support/hulp.h"

#include <QLocalSocket>
#include <QUuid>
#include <gtest/gtest.h>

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
