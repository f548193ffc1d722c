#pragma once

#include "drawing/baas.h"
#include "drawing/inktbeeld.h"
#include "drawing/keuzegebaar.h"
#include "drawing/lopend.h"
#include "drawing/streep.h"

#include <QWidget>
#include <optional>

// The drawing surface of one screen. It turns mouse and tablet input into
// strokes, erases, records selection outlines, and paints its ink from a
// cache so that a pen movement repaints only the few pixels it changed.
// Coordinates are points with the origin at the bottom-left of the screen and
// y upwards, like every stroke it holds.
class Tekenvlak : public QWidget {
    Q_OBJECT
public:
    Tekenvlak(Baas& baas, QSizeF grootte, qreal schaal, QWidget* ouder = nullptr);
    ~Tekenvlak() override;

    // The screen this surface covers; global points are this screen's corner plus surface points.
    void zetScherm(const Scherm& scherm) { scherm_ = scherm; }
    const Scherm& scherm() const { return scherm_; }

    const Strepen& strepen() const { return strepen_; }
    // Appends strokes on top of the others.
    void voegToe(const Strepen& strepen);
    // Removes these strokes (by identity); the others keep their order.
    void haalWeg(const Strepen& strepen);
    // Takes every stroke off the surface and hands them over.
    Strepen neemAlles();
    // Replaces the whole list and draws it afresh.
    void zetStrepen(const Strepen& strepen);
    // Takes over the ink of the surface that covered this screen before,
    // image and all (with the images kept for undoing its clears) when size
    // and scale are the same; `oud` is left empty.
    void neemOver(Tekenvlak& oud);

    // The tool changed: background, label and cursor follow; the ink stays
    // cached. A gesture in progress ends here (see rondAf).
    void gereedschapVeranderd();
    // Ends a gesture that will not see its mouse-up (the surface hides, the
    // screens change, the tool changes, the release went elsewhere): a stroke
    // is finished and recorded like any other, erasing stops, and a selection
    // is dropped without clipping. Ink on screen is always ink in the list.
    void rondAf();

    // Paints `gebied` (widget coordinates) the way the screen shows it, within
    // any clip the painter has.
    void schilder(QPainter& p, const QRect& gebied) const;
    void schilder(QPainter& p, const QRegion& gebied) const;
    // The whole surface with every finished stroke drawn again instead of
    // taken from the cache: what the cache must always equal.
    void schilderVolledig(QPainter& p) const;
    const Inktbeeld& inktbeeld() const { return inkt_; }
    // Bounds what is kept to take recent strokes away cheaply (see Inktbeeld).
    void zetBewaarBudget(qint64 bytes) { inkt_.zetBewaarBudget(bytes); }

    // The input steps, in surface points; each returns the widget region
    // that must be repainted. Mouse and tablet handlers call these.
    QRegion druk(QPointF punt, qreal drukFactor, bool gumKant);
    QRegion sleep(QPointF punt, qreal drukFactor);
    QRegion laatLos();
    bool bezig() const { return bezig_ || gummen_ || keuze_.bezig(); }

    QPointF naarVlak(QPointF widgetPunt) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // Puts a stroke in progress among the finished ones and records it.
    QRect maakAf();
    // The work of rondAf; the widget region to repaint.
    QRegion eindig();
    // Erases at a point; the widget rectangle to repaint, empty when nothing was hit.
    QRect gum(QPointF punt);
    QRect naarWidget(const QRectF& vlakGebied) const;
    // Where these strokes' ink may lie, in cells: what a clear or its undo repaints.
    QRegion inktGebied(const Strepen& strepen) const;
    void schilderMet(QPainter& p, const QRegion& gebied, const Inktbeeld& inkt) const;
    void schilderIn(QPainter& p, const QRect& gebied, const Inktbeeld& inkt) const;
    void schilderAchtergrond(QPainter& p, const QRect& gebied) const;
    void schilderUitleg(QPainter& p, const QRect& gebied) const;
    struct Uitleg {
        Stuk stuk;
        QString tekst;
        QFont font;
        QRectF doos;
    };
    const Uitleg& uitleg(Stuk stuk) const;

    Baas& baas_;
    Scherm scherm_;
    Inktbeeld inkt_;
    Strepen strepen_;
    std::optional<LopendeStreep> bezig_;
    bool gummen_ = false;
    KeuzeGebaar keuze_;
    Stuk getoond_; // the tool whose look is on screen
    mutable std::optional<Uitleg> uitleg_;
};
