// A drawing surface under test: a controller stand-in, the screen as the
// surface repaints it, and input as the mouse and a tablet deliver it.
#pragma once

#include "drawing/baas.h"
#include "drawing/geschiedenis.h"
#include "drawing/tekenvlak.h"
#include "platform/coords.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>

class ProefBaas : public Baas {
public:
    Stuk stuk = Stuk::pen;
    Geschiedenis geschiedenis;
    QList<QList<QPointF>> knippen;
    Stuk gekozen() const override { return stuk; }
    QColor penKleur() const override { return QColor(27, 95, 217); }
    void kies(Stuk s) override { stuk = s; }
    void onthoud(const Stap& stap) override { geschiedenis.onthoud(stap); }
    void knip(const QList<QPointF>& vorm, bool, const Scherm&) override { knippen.append(vorm); }
};

// The surface painted into an image at the ink's scale: all at once from the
// cache (`volledig` false) or with every stroke drawn again (true).
inline QImage opScherm(const Tekenvlak& vlak, bool volledig) {
    const qreal schaal = vlak.inktbeeld().schaal();
    QImage beeld(vlak.size() * schaal, QImage::Format_ARGB32_Premultiplied);
    beeld.setDevicePixelRatio(schaal);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    if (volledig)
        vlak.schilderVolledig(p);
    else
        vlak.schilder(p, vlak.rect());
    return beeld;
}

// What the screen shows: the surface, shown on the test platform, repainted
// into an image exactly where and when it asks to be, as the window system's
// buffer would be.
class ProefScherm : public QObject {
public:
    explicit ProefScherm(Tekenvlak& vlak) : vlak_(vlak) {
        const qreal schaal = vlak.inktbeeld().schaal();
        beeld_ = QImage(vlak.size() * schaal, QImage::Format_ARGB32_Premultiplied);
        beeld_.setDevicePixelRatio(schaal);
        beeld_.fill(Qt::transparent);
        vlak.installEventFilter(this);
        vlak.show();
        vlak.update();
    }
    ~ProefScherm() override { vlak_.removeEventFilter(this); }

    // After the repaints that are due.
    const QImage& beeld() {
        QCoreApplication::processEvents();
        return beeld_;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // Like the window system's buffer: the region cleared, and the
            // painting kept to it.
            const QRegion gebied = static_cast<QPaintEvent*>(e)->region();
            QPainter p(&beeld_);
            p.setClipRegion(gebied);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(gebied.boundingRect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            vlak_.schilder(p, gebied);
        }
        return false;
    }

private:
    Tekenvlak& vlak_;
    QImage beeld_;
};

// Mouse input at a point of the surface (y up).
inline void muis(Tekenvlak& vlak, QEvent::Type soort, QPointF vlakPunt, Qt::MouseButtons knoppen) {
    const QPointF plek = Coords::vlakNaarQt(vlakPunt, vlak.height());
    const Qt::MouseButton knop = soort == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(soort, plek, vlak.mapToGlobal(plek), knop, knoppen, Qt::NoModifier);
    QCoreApplication::sendEvent(&vlak, &e);
}

// Tablet pen input at a point of the surface (y up).
inline void pen(Tekenvlak& vlak, QEvent::Type soort, QPointF vlakPunt, qreal druk, Qt::MouseButtons knoppen) {
    // Owned by the application, so it goes before the application does (a static one would be
    // destroyed after it, which crashes at exit).
    static const QPointingDevice* apparaat = new QPointingDevice(
        "proefpen", 1001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(),
        QPointingDeviceUniqueId(), qApp);
    const QPointF plek = Coords::vlakNaarQt(vlakPunt, vlak.height());
    QTabletEvent e(soort, apparaat, plek, vlak.mapToGlobal(plek), druk, 0, 0, 0, 0, 0, Qt::NoModifier,
                   Qt::LeftButton, knoppen);
    QCoreApplication::sendEvent(&vlak, &e);
}
