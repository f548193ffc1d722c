#include "drawing/laag.h"

#include "platform/venster.h"

#include <QScreen>
#include <QWindow>

Laag::Laag(const Scherm& scherm, Baas& baas, qreal hoofdHoogte) : scherm_(scherm) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Brimvel laag " + scherm.naam);
    Venster::maakZwevend(this, false);
    if (scherm.qt && windowHandle()) windowHandle()->setScreen(scherm.qt);
    setGeometry(scherm.qtFrame(hoofdHoogte).toRect());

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
