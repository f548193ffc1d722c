#include "clip/paneel.h"

#include "basis/taal.h"
#include "clip/paneelstijl.h"
#include "clip/paneelvorm.h"
#include "platform/toetsenbord.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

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

} // namespace

PaneelVenster::PaneelVenster(const QString& beeld, Website& website, PaneelModel::Melder melder)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setWindowTitle(Paneel::titel());
    setObjectName("paneel");
    model_ = new PaneelModel(beeld, website, std::move(melder), this);
    vorm_ = new PaneelVorm(
        *model_, [this] { close(); }, PaneelStijl::inkt(), this);
    auto* lijst = new QVBoxLayout(this);
    lijst->setContentsMargins(0, 0, 0, 0);
    lijst->addWidget(vorm_);
    PaneelStijl::maakLicht(this);
    setAutoFillBackground(true);
    connect(vorm_, &PaneelVorm::hoogteVeranderd, this, &PaneelVenster::pasHoogte);
    pasHoogte();
}

PaneelVenster::~PaneelVenster() = default;

void PaneelVenster::pasHoogte() {
    const int hoogte = std::clamp(vorm_->gewensteHoogte(), minHoogte, maxHoogte);
    setFixedSize(breedte, hoogte);
}

void PaneelVenster::keyPressEvent(QKeyEvent* e) {
    if (vorm_->toets(e->key()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

void PaneelVenster::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (!gesloten_) {
        gesloten_ = true;
        Toetsenbord::geefTerug();
    }
}

void Paneel::zetOmgeving(Omgeving o) {
    omgeving() = std::move(o);
}

QString Paneel::titel() {
    return Taal::t("omcirkeld") + QStringLiteral(" \u00B7 ") + Taal::t("naam");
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
    static GeenWebsite niemand;
    Website& website = omgeving().website ? *omgeving().website : niemand;
    auto* venster = new PaneelVenster(beeld, website, omgeving().meld);
    laatste() = venster;

    if (QScreen* scherm = QGuiApplication::primaryScreen()) {
        QRect r = venster->frameGeometry();
        r.moveCenter(scherm->availableGeometry().center());
        venster->move(r.topLeft());
    }
    Toetsenbord::onthoud();
    venster->show();
    venster->raise();
    venster->activateWindow();
    venster->model()->laad();
}
