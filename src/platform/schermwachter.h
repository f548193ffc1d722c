#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QScreen;

// Follows the screens: calls `veranderd` once after Qt has reported a change
// (a screen added, removed, moved, resized or rescaled, another primary),
// however many signals that change took.
class SchermWachter : public QObject {
    Q_OBJECT
public:
    explicit SchermWachter(std::function<void()> veranderd, QObject* ouder = nullptr);

private:
    void volg(QScreen* scherm);

    QTimer uitstel_;
};
