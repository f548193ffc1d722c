#include "platform/schermwachter.h"

#include <QGuiApplication>
#include <QScreen>

SchermWachter::SchermWachter(std::function<void()> veranderd, QObject* ouder) : QObject(ouder) {
    uitstel_.setSingleShot(true);
    uitstel_.setInterval(0);
    connect(&uitstel_, &QTimer::timeout, this, std::move(veranderd));
    for (QScreen* s : QGuiApplication::screens())
        volg(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        volg(s);
        uitstel_.start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, &uitstel_, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &uitstel_, qOverload<>(&QTimer::start));
}

void SchermWachter::volg(QScreen* s) {
    connect(s, &QScreen::geometryChanged, &uitstel_, qOverload<>(&QTimer::start));
    connect(s, &QScreen::availableGeometryChanged, &uitstel_, qOverload<>(&QTimer::start));
    connect(s, &QScreen::physicalDotsPerInchChanged, &uitstel_, qOverload<>(&QTimer::start));
}
