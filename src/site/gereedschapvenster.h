#pragma once

#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// A tools window: the website's board tools page filling a small floating window.
class GereedschapVenster : public QWidget {
    Q_OBJECT
public:
    explicit GereedschapVenster(QWebEngineProfile* profiel, QWidget* ouder = nullptr);

    QWebEngineView* web() const { return web_; }

    static constexpr const char* pad = "/digibord/los?kies=1";

Q_SIGNALS:
    // The window is about to close.
    void gaatDicht();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWebEngineView* web_ = nullptr;
};
