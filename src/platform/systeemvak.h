#pragma once

#include <QObject>
#include <QTimer>

// Whether the desktop has a tray host (a panel that shows tray icons), and
// when one comes or goes while Brimvel runs. Stock GNOME and some kiosk
// sessions have none; a panel may also be started or restarted later.
class Systeemvak : public QObject {
    Q_OBJECT
public:
    explicit Systeemvak(QObject* ouder = nullptr);

    bool beschikbaar() const { return beschikbaar_; }
    static bool nu();

Q_SIGNALS:
    void veranderd(bool beschikbaar);

private:
    void kijk();

    bool beschikbaar_;
    QTimer klok_;
};
