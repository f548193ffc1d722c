// A second launch of Brimvel hands itself to the running one.
#include "support/hulp.h"
#include "support/x11.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SecondLaunch, BringsTheHiddenOverlaysBack) {
    QTemporaryDir thuis;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    for (const char* var :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        QDir().mkpath(thuis.path() + "/" + var);
        omgeving.insert(var, thuis.path() + "/" + var);
    }
    QFile::setPermissions(thuis.path() + "/XDG_RUNTIME_DIR",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    omgeving.insert("QT_QPA_PLATFORM", "xcb");

    QProcess eerste;
    eerste.setProcessEnvironment(omgeving);
    eerste.start(BRIMVEL_EXE, {"--stil"});
    ASSERT_TRUE(eerste.waitForStarted());
    // Started hidden: the overlays exist but are not shown.
    const QString socket = thuis.path() + "/XDG_RUNTIME_DIR";
    ASSERT_TRUE(Hulp::wachtTot([&] { return !QDir(socket).entryList({"brimvel-*"}, QDir::System).isEmpty(); },
                               10000));
    Hulp::draai(500);
    EXPECT_TRUE(X11::zoekZichtbaar("^Brimvel laag").isEmpty());

    QProcess tweede;
    tweede.setProcessEnvironment(omgeving);
    tweede.start(BRIMVEL_EXE);
    ASSERT_TRUE(tweede.waitForFinished(10000));
    EXPECT_EQ(tweede.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tweede.exitCode(), 0);

    EXPECT_TRUE(Hulp::wachtTot([] { return X11::zoekZichtbaar("^Brimvel laag").size() == 2; }, 5000));
    EXPECT_EQ(eerste.state(), QProcess::Running);
    eerste.terminate();
    eerste.waitForFinished(5000);
}
