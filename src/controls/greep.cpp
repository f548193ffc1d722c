#include "controls/greep.h"

#include "controls/stijl.h"

#include <QMouseEvent>
#include <QPainter>

Greep::Greep(std::function<void()> losgelaten, std::function<void(QPoint)> menu, QWidget* ouder)
    : QWidget(ouder), losgelaten_(std::move(losgelaten)), menu_(std::move(menu)) {
    setObjectName("greep");
    setFixedSize(sizeHint());
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void Greep::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Stijl::greepStip);
    // Two columns of three dots, 4 across, centred on the grip's height.
    for (qreal x : {6.0, 13.0})
        for (qreal onder : {20.0, 28.0, 36.0})
            p.drawEllipse(QRectF(x, height() - onder - 4, 4, 4));
}

void Greep::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::RightButton) {
        if (menu_) menu_(e->globalPosition().toPoint());
        return;
    }
    start_ = e->globalPosition() - QPointF(window()->pos());
}

void Greep::mouseMoveEvent(QMouseEvent* e) {
    // The window follows the pointer wherever it goes, even off every screen.
    if (start_) window()->move((e->globalPosition() - *start_).toPoint());
    e->accept();
}

void Greep::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!start_) return;
    start_.reset();
    // Also after a click without a move: the place is stored either way.
    if (losgelaten_) losgelaten_();
}
