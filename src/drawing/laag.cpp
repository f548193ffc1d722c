#include "drawing/laag.h"

#include "drawing/inktvorm.h"
#include "platform/venster.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

Laag::Laag(const Scherm& scherm, Baas& baas, qreal hoofdHoogte) : scherm_(scherm) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Brimvel laag " + scherm.naam);
    Venster::maakZwevend(this, false);
    if (scherm.qt && windowHandle()) windowHandle()->setScreen(scherm.qt);
    setGeometry(scherm.qtFrame(hoofdHoogte).toRect());
    // Pointer moves that reach the window itself rather than its surface lie
    // outside it: only while the pointer is held for it (see zetBuiten).
    setMouseTracking(true);

    vlak_ = new Tekenvlak(baas, scherm.frame.size(), scherm.schaal, this);
    vlak_->zetScherm(scherm);
    vlak_->setGeometry(rect());
    pasAan(baas.gekozen());
}

void Laag::zetScherm(const Scherm& scherm, qreal hoofdHoogte) {
    scherm_ = scherm;
    if (scherm.qt && windowHandle() && windowHandle()->screen() != scherm.qt)
        windowHandle()->setScreen(scherm.qt);
    setGeometry(scherm.qtFrame(hoofdHoogte).toRect());
    vlak_->zetScherm(scherm);
}

Tekenvlak* Laag::geefVlak() {
    Tekenvlak* vlak = std::exchange(vlak_, nullptr);
    vlak->hide();
    vlak->setParent(nullptr);
    return vlak;
}

void Laag::pasAan(Stuk gekozen) {
    Venster::zetDoorklikbaar(this, gekozen == Stuk::wijs);
    Venster::zetFocus(this, isKeuze(gekozen));
    if (vlak_) vlak_->gereedschapVeranderd();
}

void Laag::zetGevormd(bool gevormd) {
    if (gevormd == gevormd_) return;
    gevormd_ = gevormd;
    if (gevormd) {
        vlak_->setGraphicsEffect(
            new InktVorm([this](const QVector<QRect>& pixels) { Venster::zetVorm(this, pixels); }));
        // Nothing is shown until the ink has been painted once.
        Venster::zetVorm(this, {});
        meldZichtbaar();
    } else {
        vlak_->setGraphicsEffect(nullptr);
        Venster::wisVorm(this);
    }
    vlak_->update();
}

void Laag::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window is mapped after this event: once it is, it is told it can be seen.
    if (gevormd_) QTimer::singleShot(0, this, [this] { meldZichtbaar(); });
}

void Laag::meldZichtbaar() {
    // A window shaped to nothing gets no expose from the X server when it is
    // mapped, and Qt paints only what it has been told is exposed: the ink
    // drawn next would never be painted, so never shape the window. The
    // window is told itself that all of it is exposed.
    if (isVisible()) Venster::meldBlootgesteld(this);
}

void Laag::mouseMoveEvent(QMouseEvent* e) {
    if (!rect().contains(e->position().toPoint()) && buiten_) buiten_();
    QWidget::mouseMoveEvent(e);
}

void Laag::mousePressEvent(QMouseEvent* e) {
    if (!rect().contains(e->position().toPoint()) && buiten_) buiten_();
    QWidget::mousePressEvent(e);
}
