// The test runner: a QApplication for the widgets and web views, and a home of
// its own so tests never touch the user's settings, log or cache.
#include "support/thuis.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir thuis;
    eigenThuis(thuis);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
