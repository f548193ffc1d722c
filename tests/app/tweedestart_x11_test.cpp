// A later launch of Brimvel hands itself to the running one; started with
// --stil, Brimvel shows nothing until asked.
#include "support/bureaublad.h"

#include <gtest/gtest.h>

using namespace Bureaublad;

namespace {

constexpr int lang = 20000; // generous: the machine may be busy

// What the runtime folder is like: a good one, one that does not exist, one
// that cannot be written.
enum class Map { goed, weg, alleenLezen };

class SecondLaunch : public ::testing::TestWithParam<Map> {};

} // namespace

TEST_P(SecondLaunch, BringsTheHiddenOverlaysBack) {
    Brimvel brimvel;
    const QString map = brimvel.thuis() + "/XDG_RUNTIME_DIR";
    if (GetParam() == Map::weg) brimvel.omgeving().insert("XDG_RUNTIME_DIR", map + "/weg");
    if (GetParam() == Map::alleenLezen)
        QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    Kaarten kaarten;
    ASSERT_TRUE(brimvel.start({"--stil"}));
    // Up: its overlays and toolbar exist on the server.
    ASSERT_TRUE(Hulp::wachtTot(
        [&] { return brimvel.lagen(false).size() == 2 && brimvel.balk(false).size() == 1; }, lang));
    // Started hidden, not one of its windows is mapped, not even for a moment.
    QList<quint32> gemapt = kaarten.gemapt();
    // xdotool gives up on a window that goes while it looks (the web engine
    // makes and drops a few): asked again until it answers.
    QList<quint32> vensters;
    EXPECT_TRUE(Hulp::wachtTot(
        [&] {
            vensters = ids(voerUit("xdotool", {"search", "--pid", QString::number(brimvel.pid())}).tekst);
            return vensters.size() >= 3;
        },
        lang));
    for (quint32 id : vensters)
        EXPECT_FALSE(gemapt.contains(id)) << "window " << id << " was shown";

    EXPECT_EQ(brimvel.later({}), 0);
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.lagen(true).size() == 2; }, lang));
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.balk(true).size() == 1; }, lang));
    // Shown once, and only now: a window shown and hidden at the start, too
    // quick to be seen above, is mapped twice in all.
    gemapt += kaarten.gemapt();
    for (quint32 id : brimvel.lagen(true) + brimvel.balk(true))
        EXPECT_EQ(gemapt.count(id), 1) << "window " << id;
    EXPECT_TRUE(brimvel.loopt());
    // No second copy: two overlays on the display in all.
    EXPECT_EQ(zoek("^Brimvel laag", false).size(), 2);
    QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolder, SecondLaunch,
                         ::testing::Values(Map::goed, Map::weg, Map::alleenLezen));

TEST(SecondLaunchActions, ReachTheRunningOne) {
    Brimvel brimvel;
    ASSERT_TRUE(brimvel.start({"--stil"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return brimvel.balk(false).size() == 1; }, lang));

    // Choosing a tool while hidden brings the toolbar, not the overlays.
    EXPECT_EQ(brimvel.later({"--pen"}), 0);
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.balk(true).size() == 1; }, lang));
    EXPECT_TRUE(brimvel.lagen(true).isEmpty());

    EXPECT_EQ(brimvel.later({"--toggle"}), 0);
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.lagen(true).size() == 2; }, lang));
    EXPECT_EQ(brimvel.later({"--undo", "--redo", "--clear"}), 0);
    EXPECT_EQ(brimvel.later({"--toggle"}), 0);
    EXPECT_TRUE(
        Hulp::wachtTot([&] { return brimvel.lagen(true).isEmpty() && brimvel.balk(true).isEmpty(); }, lang));

    // --stil alone never shows a running Brimvel.
    EXPECT_EQ(brimvel.later({"--stil"}), 0);
    Hulp::draai(300);
    EXPECT_TRUE(brimvel.lagen(true).isEmpty());
    EXPECT_TRUE(brimvel.loopt());
    EXPECT_EQ(zoek("^Brimvel laag", false).size(), 2);
}

TEST(SecondLaunchActions, StartBrimvelWhereNoneRuns) {
    // A key the teacher bound to "brimvel --toggle", pressed before Brimvel runs.
    Brimvel brimvel;
    ASSERT_TRUE(brimvel.start({"--toggle"}));
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.lagen(true).size() == 2; }, lang));
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.balk(true).size() == 1; }, lang));
    EXPECT_TRUE(brimvel.loopt());
}

TEST(SecondLaunchActions, HandOverWithoutLoadingTheWindowedApplication) {
    Brimvel brimvel;
    ASSERT_TRUE(brimvel.start({"--stil"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return brimvel.balk(false).size() == 1; }, lang));

    // What the dynamic loader loads for a launch that hands over: the C and C++ runtime, no Qt
    // at all and not the module with the windowed application.
    QProcessEnvironment omgeving = brimvel.omgeving();
    omgeving.insert("LD_DEBUG", "files");
    QProcess later;
    later.setProcessEnvironment(omgeving);
    later.start(BRIMVEL_EXE, {"--pen"});
    ASSERT_TRUE(Hulp::wachtTot([&] { return later.state() == QProcess::NotRunning; }, lang));
    EXPECT_EQ(later.exitCode(), 0);
    const QString geladen = QString::fromLocal8Bit(later.readAllStandardError());
    EXPECT_TRUE(geladen.contains("libc.so")) << "LD_DEBUG says nothing";
    EXPECT_FALSE(geladen.contains("libQt6"));
    EXPECT_FALSE(geladen.contains("toepassing"));
    // And it was handed over: the pen brings the toolbar.
    EXPECT_TRUE(Hulp::wachtTot([&] { return brimvel.balk(true).size() == 1; }, lang));
}
