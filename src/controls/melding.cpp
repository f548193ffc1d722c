#include "controls/melding.h"

#include "controls/plek.h"
#include "controls/stijl.h"
#include "platform/venster.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
constexpr qreal binnenX = 22;
constexpr qreal binnenY = 11;
} // namespace

Melding::Melding(const QString& tekst, const QList<Scherm>& schermen, std::chrono::milliseconds hoelang)
    : tekst_(tekst) {
    setObjectName("melding");
    setWindowTitle(tekst); // what it says, for assistive technology and for finding it from outside
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    Venster::maakZwevend(this, false);
    Venster::zetDoorklikbaar(this, true);

    letter_ = Stijl::letter(16, QFont::DemiBold, this);
    const QSizeF woorden = QFontMetricsF(letter_).size(0, tekst_);
    const QSize grootte(qCeil(woorden.width() + 2 * binnenX), qCeil(woorden.height() + 2 * binnenY));
    setFixedSize(grootte);
    if (const auto linksOnder = Plek::melding(grootte, schermen))
        move(Plek::naarQt(*linksOnder, grootte, Schermen::hoofdHoogte()));

    show();
    raise();
    // The timer belongs to this notice: a notice that was replaced is gone, and
    // so is its timer, so it can never close its successor early. Precise,
    // because a coarse timer of this length may end 150 ms before its time.
    QTimer::singleShot(hoelang, Qt::PreciseTimer, this, &QWidget::close);
}

void Melding::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor achter = Stijl::inkt;
    achter.setAlphaF(0.94f);
    p.setPen(Qt::NoPen);
    p.setBrush(achter);
    // A pill for one line; a rounded card for more.
    const qreal straal = std::min(height() / 2.0, 22.0);
    p.drawRoundedRect(QRectF(rect()), straal, straal);

    p.setFont(letter_);
    p.setPen(Qt::white);
    p.drawText(QRectF(rect()).adjusted(binnenX, binnenY, -binnenX, -binnenY),
               Qt::AlignLeft | Qt::AlignVCenter, tekst_);
}
