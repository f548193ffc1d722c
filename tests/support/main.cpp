// The test runner: a QApplication for the widgets and web views, and a home of
// its own so tests never touch the user's settings, log or cache.
#include "support/thuis.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler qtsEigen = nullptr;

// A pixel read or written outside an image is only a warning to Qt (a read gives 0), so a check
// on it could never fail: here it fails the test that did it.
void bewaak(QtMsgType soort, const QMessageLogContext& context, const QString& tekst) {
    if (tekst.startsWith("QImage::") && tekst.contains("out of range")) ADD_FAILURE() << tekst.toStdString();
    qtsEigen(soort, context, tekst);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases (CTest does it right after the build) needs no display and no home.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    qtsEigen = qInstallMessageHandler(bewaak);
    QTemporaryDir thuis;
    eigenThuis(thuis);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
