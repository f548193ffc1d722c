// The floor for Brimvel's start: a bare Qt Widgets window, built with the same Qt. bench/start.sh
// times both from launch to their window on screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget venster;
    venster.setWindowTitle("kaal");
    venster.resize(320, 64);
    venster.show();
    return app.exec();
}
