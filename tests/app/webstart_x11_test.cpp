// The web engine starts by itself once Brimvel is up, before the teacher asks for anything.
#include "support/hulp.h"
#include "support/proefsite.h"
#include "support/x11.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WebStart, TheHiddenPageLoadsWithoutAnyClick) {
    ProefsiteProces proefsite;
    ASSERT_TRUE(proefsite.draait());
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
    {
        QSettings instellingen(thuis.path() + "/XDG_CONFIG_HOME/Brimvel/Brimvel.conf", QSettings::IniFormat);
        instellingen.setValue("site", proefsite.origin());
    }

    QProcess brimvel;
    brimvel.setProcessEnvironment(omgeving);
    brimvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    brimvel.start(BRIMVEL_EXE, QStringList());
    ASSERT_TRUE(brimvel.waitForStarted());
    EXPECT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/robots.txt") == 1; }, 30'000));
    EXPECT_EQ(brimvel.state(), QProcess::Running);

    // The web engine runs in its own process: Brimvel's own maps neither it nor a GL driver, nor
    // the network libraries only the web process and the updater's fetcher need.
    QFile kaart(QStringLiteral("/proc/%1/maps").arg(brimvel.processId()));
    ASSERT_TRUE(kaart.open(QIODevice::ReadOnly));
    const QString gemapt = QString::fromLocal8Bit(kaart.readAll());
    EXPECT_TRUE(gemapt.contains("libQt6Widgets")) << "not the map of Brimvel";
    for (const char* niet :
         {"libQt6WebEngine", "swrast", "libLLVM", "libGLX_mesa", "_dri.so", "libQt6Network"})
        EXPECT_FALSE(gemapt.contains(QLatin1StringView(niet))) << niet;
    // Its web process closes its profile once Brimvel is gone; the home goes after that.
    const QList<qint64> erbij = Hulp::nakomelingen(brimvel.processId());
    brimvel.terminate();
    brimvel.waitForFinished(10'000);
    EXPECT_TRUE(Hulp::wachtTotWeg(erbij));
}
