#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

// The login window: a navy bar that explains the phone login and offers the teacher's own login
// form instead, above the website's phone-login page.
class LoginVenster : public QWidget {
    Q_OBJECT
public:
    explicit LoginVenster(QWebEngineProfile* profiel, QWidget* ouder = nullptr);

    QWebEngineView* web() const { return web_; }
    QPushButton* knop() const { return knop_; }
    QLabel* uitleg() const { return uitleg_; }

    static constexpr const char* telefoonPad = "/tv";
    static constexpr const char* formulierPad = "/leerkracht?verder=%2Fdigibord";

Q_SIGNALS:
    // The window is about to close, by the teacher or because the login was seen.
    void gaatDicht();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* maakBalk();

    QLabel* uitleg_ = nullptr;
    QPushButton* knop_ = nullptr;
    QWebEngineView* web_ = nullptr;
};
