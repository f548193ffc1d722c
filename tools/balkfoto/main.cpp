// Photographs the toolbar as the teacher sees it, for the documentation:
//
//   brimvel-balkfoto <file.png> [--taal nl|en|de|fr|es] [--schaal 1|2]
//
// Runs on an X display (for example the test Xvfb). The settings it writes go
// to a folder of its own, never to the user's.
#include "basis/instellingen.h"
#include "controls/balk.h"
#include "controls/bediening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>

namespace {

// A teacher halfway through a lesson: the pen chosen, ink on the screen,
// something to undo and nothing to redo.
class Stand : public Bediening {
public:
    Stuk gekozen() const override { return Stuk::pen; }
    QColor penKleur() const override { return {214, 58, 111}; }
    bool kanTerug() const override { return true; }
    bool kanOpnieuw() const override { return false; }
    bool heeftInkt() const override { return true; }
    bool verborgen() const override { return false; }
    void kies(Stuk) override {}
    void volgendeKleur() override {}
    void maakOngedaan() override {}
    void doeOpnieuw() override {}
    void wisAlles() override {}
    void zetVerborgen(bool) override {}
};

void draai(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* uit = nullptr;
    QByteArray taal = "nl";
    QByteArray schaal = "1";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--taal") && i + 1 < argc)
            taal = argv[++i];
        else if (!std::strcmp(argv[i], "--schaal") && i + 1 < argc)
            schaal = argv[++i];
        else
            uit = argv[i];
    }
    if (!uit) {
        std::fprintf(stderr, "usage: brimvel-balkfoto <file.png> [--taal nl|en|de|fr|es] [--schaal 1|2]\n");
        return 2;
    }

    // Before the application exists: Qt reads both at start-up.
    QTemporaryDir thuis;
    qputenv("XDG_CONFIG_HOME", thuis.path().toUtf8());
    qputenv("QT_SCALE_FACTOR", schaal);

    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");
    Instellingen::zet(Instellingen::taal, QString::fromUtf8(taal));

    Stand stand;
    Balk balk(stand, {}, {});
    balk.show();
    draai(300);
    const QPixmap foto = balk.grab();
    if (!foto.save(QString::fromLocal8Bit(uit), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", uit);
        return 1;
    }
    std::printf("%s: %dx%d pixels\n", uit, foto.width(), foto.height());
    return 0;
}
