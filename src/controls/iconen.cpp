#include "controls/iconen.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The symbols live in a resource of the core library; a static library's
// resources are only linked in when something asks for them by name. The
// macro must stand outside every namespace.
static void laadBron() {
    static const bool geladen = [] {
        Q_INIT_RESOURCE(iconen);
        return true;
    }();
    Q_UNUSED(geladen);
}

namespace {

QString pad(const QString& naam) {
    return QStringLiteral(":/iconen/") + naam + QStringLiteral(".svg");
}

} // namespace

namespace Iconen {

bool bestaat(const QString& naam) {
    laadBron();
    return !naam.isEmpty() && QFile::exists(pad(naam));
}

QPixmap beeld(const QString& naam, qreal punten, const QColor& kleur, qreal schaal) {
    if (!bestaat(naam)) return {};
    QSvgRenderer tekening(pad(naam));
    if (!tekening.isValid()) return {};

    // Drawn at the device's own pixel count, so nothing is scaled afterwards.
    const int pixels = qCeil(punten * schaal);
    QPixmap uit(pixels, pixels);
    uit.fill(Qt::transparent);
    {
        QPainter p(&uit);
        p.setRenderHint(QPainter::Antialiasing);
        tekening.render(&p, QRectF(0, 0, pixels, pixels));
        // The drawing is black; keep its coverage and give it the colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(uit.rect(), kleur);
    }
    uit.setDevicePixelRatio(schaal);
    return uit;
}

QIcon paneel(bool donker) {
    laadBron();
    // Qt's SVG icon engine draws it afresh at whatever size the panel asks.
    return QIcon(pad(donker ? "brimvel.paneel.donker" : "brimvel.paneel.licht"));
}

} // namespace Iconen
