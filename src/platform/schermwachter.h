#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QScreen;
class QSocketNotifier;
struct xcb_connection_t;

// Follows the screens: calls `veranderd` once after Qt has reported a change
// (a screen added, removed, moved, resized or rescaled, another primary), or
// the window manager a new work area (a panel came, went or grew), however
// many signals that change took.
class SchermWachter : public QObject {
    Q_OBJECT
public:
    // `werkruimte`, when given, is called instead for a new work area alone:
    // the screens themselves stayed as they were.
    explicit SchermWachter(std::function<void()> veranderd, std::function<void()> werkruimte = {},
                           QObject* ouder = nullptr);
    ~SchermWachter() override;

private:
    void volg(QScreen* scherm);
    void volgWerkruimte();
    void lees();

    xcb_connection_t* verbinding_ = nullptr;
    quint32 werkruimte_ = 0;
    std::function<void()> werkruimteVeranderd_;
    QTimer werkUitstel_;
    QSocketNotifier* melder_ = nullptr;

    QTimer uitstel_;
};
