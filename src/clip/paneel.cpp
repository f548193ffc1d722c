#include "clip/paneel.h"

#include "basis/taal.h"
#include "clip/paneelstijl.h"
#include "clip/paneelvorm.h"
#include "clip/voorbeeld.h"
#include "platform/toetsenbord.h"
#include "platform/venster.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A website that never answers: without one, a panel offers only the copy.
class GeenWebsite : public Website {
public:
    QCoro::Task<std::optional<Antwoord>> api(QString, QString, std::optional<QJsonObject>) override {
        co_return std::nullopt;
    }
    void inloggen(std::function<void()>) override {}
};

Paneel::Omgeving& omgeving() {
    static Paneel::Omgeving o;
    return o;
}

QPointer<PaneelVenster>& laatste() {
    static QPointer<PaneelVenster> v;
    return v;
}

// The next panel, built ahead of time and not shown yet.
QPointer<PaneelVenster>& volgende() {
    static QPointer<PaneelVenster> v;
    return v;
}

Website& website() {
    static GeenWebsite niemand;
    return omgeving().website ? *omgeving().website : niemand;
}

} // namespace

PaneelVenster::PaneelVenster(const QString& beeld, Website& website, PaneelModel::Melder melder,
                             std::chrono::milliseconds geduld)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setWindowTitle(Paneel::titel());
    setObjectName("paneel");
    model_ = new PaneelModel(beeld, website, std::move(melder), this);
    model_->zetGeduld(geduld);
    vorm_ = new PaneelVorm(
        *model_, [this] { close(); }, PaneelStijl::inkt(), this);
    auto* lijst = new QVBoxLayout(this);
    lijst->setContentsMargins(0, 0, 0, 0);
    lijst->addWidget(vorm_);
    PaneelStijl::maakLicht(this);
    setAutoFillBackground(true);
    connect(vorm_, &PaneelVorm::hoogteVeranderd, this, &PaneelVenster::pasHoogte);
    // The window manager gives the keyboard to whatever lay beneath the login
    // window when it closes: the teacher goes on typing in the panel.
    connect(model_, &PaneelModel::terugVanInloggen, this, [this] {
        raise();
        Toetsenbord::activeer(quint32(winId()));
    });
    pasHoogte();
    // A question of Brimvel's, not a window of its own: no task bar entry, no minimise.
    Venster::zetBuitenTaakbalk(this);
}

PaneelVenster::~PaneelVenster() = default;

void PaneelVenster::zetBeeld(const QString& beeld) {
    model_->zetBeeld(beeld);
    vorm_->voorbeeld()->zetBeeld(beeld);
    pasHoogte();
}

void PaneelVenster::pasHoogte() {
    // Growing, the panel may reach the toolbar: it moves up as it grows, until
    // the teacher puts it somewhere else.
    if (!geplaatst_ || pos() == *geplaatst_) {
        plaats();
        return;
    }
    setFixedSize(breedte, std::clamp(vorm_->gewensteHoogte(), minHoogte, maxHoogte));
}

void PaneelVenster::plaats() {
    const int inhoud = std::clamp(vorm_->gewensteHoogte(), minHoogte, maxHoogte);
    QScreen* scherm = QGuiApplication::primaryScreen();
    if (!scherm) {
        setFixedSize(breedte, inhoud);
        return;
    }
    // The window manager's frame, once the window is shown.
    const QSize rand = frameGeometry().size() - size();
    const QList<QRect> bezet = omgeving().bovenPaneel ? omgeving().bovenPaneel() : QList<QRect>{};
    const QRect r =
        Paneel::plek(QSize(breedte, inhoud) + rand, scherm->availableGeometry(), bezet, geplaatst_);
    // With less room than the content wants, it scrolls.
    setFixedSize(breedte, std::clamp(r.height() - rand.height(), minHoogte, inhoud));
    move(r.topLeft());
    geplaatst_ = pos();
}

void PaneelVenster::keyPressEvent(QKeyEvent* e) {
    if (vorm_->toets(e->key(), e->text()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void PaneelVenster::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Some window managers minimise whatever they are asked to, whatever the window
    // allows: the panel comes straight back, or the teacher could lose it behind the
    // task bar it is not listed in.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && !gesloten_)
        QTimer::singleShot(0, this, [this] {
            if (gesloten_ || !(windowState() & Qt::WindowMinimized)) return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
        });
}

void PaneelVenster::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (!gesloten_) {
        gesloten_ = true;
        model_->gesloten();
        Toetsenbord::geefTerug(quint32(winId()));
    }
}

void Paneel::zetOmgeving(Omgeving o) {
    omgeving() = std::move(o);
    // A panel built for the old surroundings would talk to them.
    if (PaneelVenster* oud = std::exchange(volgende(), nullptr)) oud->deleteLater();
}

QString Paneel::titel() {
    return Taal::t("omcirkeld") + QStringLiteral(" \u00B7 ") + Taal::t("naam");
}

QRect Paneel::plek(QSize raam, QRect scherm, const QList<QRect>& bezet, std::optional<QPoint> nu) {
    QRect r(QPoint(), raam);
    r.moveCenter(scherm.center());
    if (nu) r.moveTopLeft(*nu);
    // The rows of the screen the panel may use.
    constexpr int afstand = 8;
    int boven = scherm.top(), onder = scherm.bottom() + 1;
    for (const QRect& b : bezet) {
        if (b.right() < r.left() || b.left() > r.right() || b.bottom() < boven || b.top() >= onder) continue;
        if (b.top() - afstand - boven >= onder - (b.bottom() + 1 + afstand))
            onder = std::max(boven, b.top() - afstand);
        else
            boven = std::min(onder, b.bottom() + 1 + afstand);
    }
    if (onder <= boven) return r; // no room beside them at all
    r.setHeight(std::min(r.height(), onder - boven));
    r.moveTop(std::clamp(r.top(), boven, onder - r.height()));
    return r;
}

void Paneel::bereidVoor() {
    if (volgende()) return;
    // Its window is made too (unmapped): showing it then asks the X server for little.
    auto* venster = new PaneelVenster(QString(), website(), omgeving().meld, omgeving().geduld);
    // Styled now as well, which showing it would otherwise do first.
    venster->ensurePolished();
    volgende() = venster;
}

PaneelVenster* Paneel::venster() {
    return laatste();
}

void Paneel::toon(const QString& beeld) {
    if (PaneelVenster* oud = laatste()) {
        // The older clip is given up; its sends still finish and show their notice.
        oud->close();
        oud->deleteLater();
    }
    PaneelVenster* venster = std::exchange(volgende(), nullptr);
    if (venster)
        venster->zetBeeld(beeld);
    else
        venster = new PaneelVenster(beeld, website(), omgeving().meld, omgeving().geduld);
    laatste() = venster;
    Toetsenbord::onthoud();
    venster->show();
    venster->raise();
    venster->activateWindow();
    venster->model()->laad();
}
