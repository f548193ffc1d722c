#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the default browser through Qt's URL-handler hook: what the
// application hands to the system to open lands in `geopend`.
class Browserhaak : public QObject {
    Q_OBJECT
public:
    Browserhaak() {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("https", this, "open");
    }
    ~Browserhaak() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> geopend;
public Q_SLOTS:
    void open(const QUrl& url) { geopend << url; }
};
