/*
 * Paints a fixed-size separator: a one-pixel line, 10 pixels short of each end.
 */
#include "controls/scheid.h"

#include "controls/stijl.h"

#include <QPainter>

Scheid::Scheid(QWidget* ouder) : QWidget(ouder) {
    setFixedSize(sizeHint());
}

void Scheid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRectF(6, 10, 1, height() - 20), Stijl::rand);
}
