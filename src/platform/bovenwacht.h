#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class QSocketNotifier;
class QWidget;
struct xcb_connection_t;

// Keeps a few windows of this process on top. Whenever another program's
// window is mapped or restacked (a window manager raising a full-screen
// slideshow, a new window on a desktop without a window manager), it looks
// whether any such window now lies above them and, if so, asks for them to
// be raised again. Menus and tool tips of other programs (override-redirect
// windows) may lie above them: those are short-lived and belong on top.
class Bovenwacht : public QObject {
    Q_OBJECT
public:
    // `vensters`: the shown windows to keep on top, lowest first.
    // `herstapel`: raises them again in that order.
    Bovenwacht(std::function<QList<QWidget*>()> vensters, std::function<void()> herstapel,
               QObject* ouder = nullptr);
    ~Bovenwacht() override;

    // Whether it watches at all (an X11 display).
    bool werkt() const { return verbinding_ != nullptr; }
    // True when a window of another program lies above the lowest of ours, or
    // ours are out of order.
    bool bedekt();

private:
    void lees();
    void kijk();

    std::function<QList<QWidget*>()> vensters_;
    std::function<void()> herstapel_;
    xcb_connection_t* verbinding_ = nullptr;
    quint32 wortel_ = 0;
    QSocketNotifier* melder_ = nullptr;
    QTimer uitstel_;
    // Restacks in the current second: two programs that each want to be on
    // top must not keep the X server busy raising.
    int keren_ = 0;
    qint64 seconde_ = 0;
};
