#pragma once

#include <QObject>

class QSocketNotifier;
struct xcb_connection_t;

// Whether a compositing manager runs on this X screen (it owns the selection
// _NET_WM_CM_S<n>), and when one comes or goes. Only where one runs do the
// clear pixels of a translucent window show what lies beneath; elsewhere the
// X server shows them black.
class Samensteller : public QObject {
    Q_OBJECT
public:
    // The one of the process, watching from its first use.
    static Samensteller& shared();

    explicit Samensteller(QObject* ouder = nullptr);
    ~Samensteller() override;

    // Without an X11 display (offscreen tests) windows are taken as composited.
    bool actief() const { return actief_; }

Q_SIGNALS:
    void veranderd(bool actief);

private:
    void lees();
    bool vraag();

    xcb_connection_t* verbinding_ = nullptr;
    quint32 selectie_ = 0;
    quint8 eersteGebeurtenis_ = 0;
    QSocketNotifier* melder_ = nullptr;
    bool actief_ = true;
};
