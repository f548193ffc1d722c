#pragma once

#include "basis/acties.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Bediening;
class MenuRegel;
class QMenu;
class OpenBijInloggen;
class QSystemTrayIcon;
class Systeemvak;

// What the menu needs of the updater: the running version, a downloaded
// version that stands ready, where to leave the callback it calls once one
// stands ready, a check that reports with notices, and installing the ready
// version (true: the installer takes over and ends Brimvel).
struct Bijwerken {
    std::function<QString()> huidig;
    std::function<std::optional<QString>()> klaarVersie;
    std::function<void(std::function<void()>)> opKlaar;
    std::function<void()> kijk;
    std::function<bool()> installeer;
};

// What the menu starts outside the drawing state. The application fills it in
// with the website, the board launcher and the updater; a test with its own.
struct MenuDiensten {
    std::function<void()> gereedschapVenster; // the website's board tools
    std::function<void()> digibord;           // the board page in the browser
    std::function<void()> inloggen;           // the login window
    Bijwerken bijwerker;
    std::function<void()> stop; // ends Brimvel; none: the application quits
};

// Brimvel's menu: in the tray icon where the desktop has a tray host, and
// from the toolbar always, so login, updates and quitting stay reachable.
class Statusmenu : public QObject {
    Q_OBJECT
public:
    // `systeemvak` tells whether the desktop has a tray host; `autostart` is opening at login.
    Statusmenu(Bediening& baas, MenuDiensten diensten, OpenBijInloggen& autostart, Systeemvak& systeemvak,
               QObject* ouder = nullptr);
    ~Statusmenu() override;

    QMenu* menu() const { return menu_.get(); }
    QSystemTrayIcon* icoon() const { return icoon_.get(); }
    // The entry of an action of the table; nullptr for a row not in the menu.
    MenuRegel* regel(Doel doel) const;
    // Whether a tray host shows the icon now.
    bool inSysteemvak() const { return inSysteemvak_; }
    // Opens the menu at `plek` (global, Qt's pixels), as a context menu.
    void open(const QPoint& plek);
    // Opens the menu just above `anker` (a button, global), or below it where there is no room above.
    void openBij(const QRect& anker);
    // Where the menu of size `maat` goes for `anker`: just above it, else just below it, within
    // its screen.
    static QPoint plekBij(const QRect& anker, QSize maat);

protected:
    bool eventFilter(QObject* doel, QEvent* e) override;

Q_SIGNALS:
    // A tray host appeared or went away.
    void systeemvakVeranderd(bool beschikbaar);

private:
    MenuRegel* maak(const ActieRegel& r);
    void wisselOpenen();
    void toonKlaar();
    void stop();
    void zetIcoon();
    void kijkNaarSysteemvak();

    Bediening& baas_;
    MenuDiensten diensten_;
    OpenBijInloggen& autostart_;
    Systeemvak& systeemvak_;
    std::unique_ptr<QMenu> menu_;
    QMap<Doel, QPointer<MenuRegel>> regels_;
    std::unique_ptr<QSystemTrayIcon> icoon_;
    bool inSysteemvak_;
};
