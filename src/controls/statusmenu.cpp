#include "controls/statusmenu.h"

#include "basis/log.h"
#include "basis/taal.h"
#include "controls/bediening.h"
#include "controls/iconen.h"
#include "controls/menuregel.h"
#include "platform/openbijinloggen.h"
#include "platform/systeemvak.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QSystemTrayIcon>
#include <algorithm>

using namespace std::chrono_literals;

Statusmenu::Statusmenu(Bediening& baas, MenuDiensten diensten, OpenBijInloggen& autostart,
                       Systeemvak& systeemvak, QObject* ouder)
    : QObject(ouder), baas_(baas), diensten_(std::move(diensten)), autostart_(autostart),
      systeemvak_(systeemvak), menu_(std::make_unique<QMenu>()), inSysteemvak_(systeemvak.beschikbaar()) {
    menu_->setObjectName("statusmenu");
    menu_->setWindowTitle("Brimvel menu");
    for (const ActieRegel& r : menuRegels()) {
        if (r.menuScheidingErvoor) menu_->addSeparator();
        menu_->addAction(maak(r));
    }
    // Qt listens to the entries' own keys only in menus that hang from a menu
    // bar; this menu hangs from the tray or the toolbar.
    menu_->installEventFilter(this);
    // Another program (a session's settings) may switch opening at login too.
    connect(menu_.get(), &QMenu::aboutToShow, this,
            [this] { regel(Doel::metMac)->setChecked(autostart_.aan()); });

    icoon_ = std::make_unique<QSystemTrayIcon>();
    zetIcoon();
    icoon_->setToolTip(Taal::t("naam"));
    icoon_->setContextMenu(menu_.get());
    // A click opens the menu too, as on a menu bar; the context click already does. Both open
    // it against the icon, as a panel's own menus do: at the pointer, a panel at the bottom of
    // the screen would see it pushed up far above the icon.
    connect(icoon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        const QRect bij = icoon_->geometry();
        if (r == QSystemTrayIcon::Trigger) {
            if (bij.isEmpty())
                menu_->popup(QCursor::pos());
            else
                openBij(bij);
        } else if (r == QSystemTrayIcon::Context && !bij.isEmpty() && menu_->isVisible()) {
            // Qt opened it at the pointer before it told us.
            menu_->move(plekBij(bij, menu_->size()));
        }
    });
    icoon_->show();
    // A panel may start, stop or restart while Brimvel runs. Qt tells no one
    // but its own icons; the desktop tells us, so nothing wakes up while idle.
    systeemvak_.volg(this, [this] { kijkNaarSysteemvak(); });
}

bool Statusmenu::eventFilter(QObject* doel, QEvent* e) {
    if (doel != menu_.get() || e->type() != QEvent::KeyPress) return false;
    const QKeySequence toets(static_cast<QKeyEvent*>(e)->keyCombination());
    for (QAction* a : menu_->actions()) {
        if (a->shortcut().isEmpty() || a->shortcut() != toets || !a->isVisible() || !a->isEnabled()) continue;
        menu_->close();
        a->trigger();
        return true;
    }
    return false;
}

void Statusmenu::kijkNaarSysteemvak() {
    const bool nu = systeemvak_.beschikbaar();
    if (nu == inSysteemvak_) return;
    inSysteemvak_ = nu;
    if (nu) {
        // Embedded afresh in the new host.
        icoon_->hide();
        icoon_->show();
    }
    Q_EMIT systeemvakVeranderd(nu);
}

Statusmenu::~Statusmenu() = default;

MenuRegel* Statusmenu::regel(Doel doel) const {
    return regels_.value(doel);
}

void Statusmenu::open(const QPoint& plek) {
    menu_->popup(plek);
}

void Statusmenu::openBij(const QRect& anker) {
    // The size the menu takes once shown, with its style's margins.
    menu_->ensurePolished();
    menu_->popup(plekBij(anker, menu_->sizeHint()));
}

QPoint Statusmenu::plekBij(const QRect& anker, QSize maat) {
    QPoint plek(anker.left(), anker.top() - maat.height());
    const QScreen* scherm = QGuiApplication::screenAt(anker.center());
    if (!scherm) return plek;
    if (plek.y() < scherm->availableGeometry().top()) plek.setY(anker.bottom() + 1);
    // Sideways the whole screen counts: a panel's icon lies outside the area left for windows.
    const QRect vlak = scherm->geometry();
    plek.setX(std::clamp(plek.x(), vlak.left(), std::max(vlak.left(), vlak.right() + 1 - maat.width())));
    return plek;
}

void Statusmenu::zetIcoon() {
    const bool donker = QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    icoon_->setIcon(Iconen::paneel(donker));
}

MenuRegel* Statusmenu::maak(const ActieRegel& r) {
    const QString titel = Taal::t(QLatin1StringView(r.tekst));
    const QKeySequence toets = r.menuToets ? QKeySequence(QString::fromLatin1(r.menuToets)) : QKeySequence();
    auto* m = new MenuRegel(titel, toets, {}, menu_.get());
    m->setObjectName(QLatin1StringView(r.tekst));
    regels_.insert(r.doel, m);
    auto roep = [](const std::function<void()>& f) {
        return [f] {
            if (f) f();
        };
    };
    switch (r.doel) {
    case Doel::gereedschap:
        m->zetBlok(roep(diensten_.gereedschapVenster));
        break;
    case Doel::digibord:
        m->zetBlok(roep(diensten_.digibord));
        break;
    case Doel::inloggen:
        m->zetBlok(roep(diensten_.inloggen));
        break;
    case Doel::metMac:
        m->setCheckable(true);
        m->setChecked(autostart_.aan());
        m->zetBlok([this] { wisselOpenen(); });
        break;
    case Doel::installeer:
        // Shown once the updater has a version ready.
        m->setText({});
        m->setVisible(false);
        m->zetBlok([i = diensten_.bijwerker.installeer] {
            if (i) i();
        });
        if (diensten_.bijwerker.opKlaar)
            diensten_.bijwerker.opKlaar([self = QPointer<Statusmenu>(this)] {
                if (self) self->toonKlaar();
            });
        break;
    case Doel::updateZoek:
        if (diensten_.bijwerker.huidig) m->setText(titel + " (" + diensten_.bijwerker.huidig() + ")");
        // The check runs on; it reports with notices of its own.
        m->zetBlok(roep(diensten_.bijwerker.kijk));
        break;
    case Doel::afsluiten:
        m->zetBlok([this] { stop(); });
        break;
    default:
        m->zetBlok([this, d = r.doel] { voerUit(baas_, d); });
        break;
    }
    return m;
}

void Statusmenu::wisselOpenen() {
    QString fout;
    if (!autostart_.zet(!autostart_.aan(), &fout)) Log::schrijf("Openen bij inloggen: " + fout);
    // Whatever happened, the check mark shows the real state.
    if (MenuRegel* m = regel(Doel::metMac)) m->setChecked(autostart_.aan());
}

void Statusmenu::toonKlaar() {
    MenuRegel* m = regel(Doel::installeer);
    if (!m) return;
    const std::optional<QString> versie =
        diensten_.bijwerker.klaarVersie ? diensten_.bijwerker.klaarVersie() : std::nullopt;
    // Without a version there is nothing to install.
    if (!versie) return;
    m->setText(Taal::t("updateKnop").replace("%@", *versie));
    m->setVisible(true);
}

void Statusmenu::stop() {
    // A version that stands ready goes in first; its installer ends Brimvel.
    if (diensten_.bijwerker.klaarVersie && diensten_.bijwerker.klaarVersie() &&
        diensten_.bijwerker.installeer && diensten_.bijwerker.installeer())
        return;
    if (diensten_.stop)
        diensten_.stop();
    else
        QApplication::quit();
}
