/*
 * A choice card: a button whose whole face is a rounded white card holding a bold title above a
 * grey, wrapping explanation, the two labels stacked in a vertical layout that also supplies the
 * button's size hints.
 */
#include "clip/keuze.h"

#include "clip/paneelstijl.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

Keuze::Keuze(const QString& kop, const QString& uitleg, QWidget* ouder) : QAbstractButton(ouder) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(kop);
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(14, 10, 14, 10);
    stapel->setSpacing(2);
    kop_ = new QLabel(kop, this);
    kop_->setFont(PaneelStijl::letter(15, QFont::Bold));
    uitleg_ = new QLabel(uitleg, this);
    uitleg_->setFont(PaneelStijl::letter(12));
    uitleg_->setWordWrap(true);
    QPalette grijs = uitleg_->palette();
    grijs.setColor(QPalette::WindowText, PaneelStijl::secundair());
    uitleg_->setPalette(grijs);
    for (QLabel* l : {kop_, uitleg_}) {
        // The card is one button: the texts take no clicks of their own.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        stapel->addWidget(l);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString Keuze::kop() const {
    return kop_->text();
}

QString Keuze::uitleg() const {
    return uitleg_->text();
}

QSize Keuze::sizeHint() const {
    return layout()->sizeHint();
}

QSize Keuze::minimumSizeHint() const {
    return layout()->minimumSize();
}

void Keuze::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel border falls on whole pixels and is not half clipped
    // at the widget's edges.
    const QRectF vlak = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath vorm;
    vorm.addRoundedRect(vlak, 14, 14);
    p.fillPath(vorm, isDown() ? PaneelStijl::grijs(0.96) : QColor(Qt::white));
    // Pressed, the card greys slightly; with keyboard focus its border takes the ink colour, the
    // only focus mark it draws.
    p.setPen(QPen(hasFocus() ? PaneelStijl::inkt() : PaneelStijl::grijs(0.86), 1));
    p.drawPath(vorm);
}
