/*
 * Turns a clip text into a picture for the panel: zetBeeld decodes it and hides the widget when
 * there is none, maat fits it under maxHoogte within the width less the margins, heightForWidth
 * and plaats build on maat, and paintEvent frames the whole widget.
 */
#include "clip/voorbeeld.h"

#include "clip/knipmaat.h"
#include "clip/paneelstijl.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int marge = 6;
constexpr qreal maxHoogte = 230;
} // namespace

Voorbeeld::Voorbeeld(const QString& beeld, QWidget* ouder) : QWidget(ouder) {
    QSizePolicy beleid(QSizePolicy::Expanding, QSizePolicy::Preferred);
    beleid.setHeightForWidth(true);
    setSizePolicy(beleid);
    zetBeeld(beeld);
}

void Voorbeeld::zetBeeld(const QString& beeld) {
    const auto jpeg = Knipmaat::jpegVan(beeld);
    // A clip without a JPEG, or one that fails to decode, leaves a null image, which hides the
    // widget so it takes no room.
    beeld_ = jpeg ? QImage::fromData(*jpeg) : QImage();
    setVisible(!beeld_.isNull());
    updateGeometry();
    update();
}

QSizeF Voorbeeld::maat(int breedte) const {
    if (beeld_.isNull()) return {};
    // Scaled to fit, never past the picture's own aspect ratio.
    return QSizeF(beeld_.size())
        .scaled(QSizeF(std::max(0, breedte - 2 * marge), maxHoogte), Qt::KeepAspectRatio);
}

int Voorbeeld::heightForWidth(int breedte) const {
    if (beeld_.isNull()) return 0;
    // Example: a 1000×500 picture at width 556 fits the 544×230 box as 460×230, so the height is
    // 230 + 12 = 242.
    return int(std::ceil(maat(breedte).height())) + 2 * marge;
}

QSize Voorbeeld::sizeHint() const {
    return {556, heightForWidth(556)};
}

QRect Voorbeeld::plaats() const {
    const QSizeF m = maat(width());
    return QRectF(QPointF((width() - m.width()) / 2, marge), m).toRect();
}

void Voorbeeld::paintEvent(QPaintEvent*) {
    if (beeld_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRectF(plaats()), beeld_);
    QPainterPath omlijning;
    omlijning.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(QPen(PaneelStijl::grijs(0.88), 1));
    p.drawPath(omlijning);
}
