#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

// The system tray, where the status icon and its menu live.
class Systeemvak {
public:
    virtual ~Systeemvak() = default;
    // Whether this session shows tray icons at all.
    virtual bool beschikbaar() const = 0;
    // The same question asked quickly, for the toolbar before it first shows; beschikbaar() has
    // the last word once the status icon exists.
    virtual bool opEersteGezicht() const { return beschikbaar(); }
    // Calls `veranderd` whenever a tray host may have come or gone, as the desktop tells it
    // rather than asked on a clock, so an idle Brimvel does not wake up; ask beschikbaar() then.
    // The watch lasts as long as `ontvanger`.
    virtual void volg(QObject* ontvanger, std::function<void()> veranderd) {
        (void)ontvanger;
        (void)veranderd;
    }
};

// Whether a tray host Qt's status icon would use is there: a StatusNotifier host on the session
// bus, else an X tray manager for this display's screen. Asked directly, without the menu
// connection and service watcher Qt's own check sets up first (a millisecond of the start); or
// the answer of a TrayHostVooraf (vooraf.h) that asked meanwhile, once.
bool trayHostGezien();
// Asks it, on any thread.
bool vraagTrayHost();

// Tells when a tray host may have come or gone: the owner of the X tray manager selection of this
// display's screen (XFixes selection-owner notification) and the StatusNotifier watcher on the
// session bus. Each change is told twice: at once, and again a moment later, because Qt learns of
// a new or vanished host from events that may come just after ours.
class TrayWachter : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TrayWachter(std::function<void()> veranderd, QObject* ouder = nullptr);
    ~TrayWachter() override;
    // Whether the X selection is watched (an X display whose server has XFixes).
    bool volgtX() const { return xfixesEvent_ >= 0; }

    bool nativeEventFilter(const QByteArray& soort, void* bericht, qintptr* uitkomst) override;

private Q_SLOTS:
    void meld();

private:
    std::function<void()> veranderd_;
    int xfixesEvent_ = -1;
    quint32 selectie_ = 0;
};
