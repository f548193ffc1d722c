#include "platform/schermgreep_x11.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* verbinding() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool helemaalZwart(const QImage& beeld) {
    if (beeld.isNull()) return true;
    const QImage rgb = beeld.format() == QImage::Format_RGB32 || beeld.format() == QImage::Format_ARGB32 ||
                               beeld.format() == QImage::Format_ARGB32_Premultiplied
                           ? beeld
                           : beeld.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* rij = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((rij[x] & 0x00FFFFFF) != 0) return false;
    }
    return true;
}

bool SchermGreepX11::magOpnemen() const {
    return verbinding() != nullptr;
}

void SchermGreepX11::rondreis() {
    xcb_connection_t* c = verbinding();
    if (!c) return;
    // Any request with a reply: once it is back, the server has done everything sent before it.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool SchermGreepX11::zwartIsWeigering() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland" ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

QRect SchermGreepX11::punten(const QRect& gebied, qreal schaal) {
    const int s = int(std::lround(schaal));
    if (gebied.isNull() || s < 1 || std::abs(schaal - s) > 1e-9) return {};
    // Outwards to whole points, so every pixel asked for is in the picture.
    const int x0 = int(std::floor(double(gebied.left()) / s)), y0 = int(std::floor(double(gebied.top()) / s));
    const int x1 = int(std::ceil(double(gebied.left() + gebied.width()) / s));
    const int y1 = int(std::ceil(double(gebied.top() + gebied.height()) / s));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

SchermGreep::Foto SchermGreepX11::grijp(QScreen* scherm, const QRect& gebied) {
    if (!verbinding()) return {Uitkomst::geweigerd, {}, "geen X11-verbinding", {}};
    if (!scherm) return {Uitkomst::mislukt, {}, "geen scherm", {}};
    const qreal schaal = scherm->devicePixelRatio();
    // Only the part that is needed: a whole screen at scale 2 takes longer to read
    // than the teacher should wait. Qt takes the part in points.
    QRect deel = punten(gebied, schaal).intersected(QRect(QPoint(0, 0), scherm->geometry().size()));
    if (punten(gebied, schaal).isNull()) deel = {};
    QImage beeld = deel.isNull() || deel.isEmpty()
                       ? scherm->grabWindow(0).toImage()
                       : scherm->grabWindow(0, deel.x(), deel.y(), deel.width(), deel.height()).toImage();
    const QPoint oorsprong =
        deel.isEmpty() ? QPoint() : QPoint(int(deel.x() * schaal), int(deel.y() * schaal));
    if (beeld.isNull()) return {Uitkomst::geweigerd, {}, "het scherm gaf geen beeld", {}};
    if (zwartIsWeigering() && helemaalZwart(beeld))
        return {Uitkomst::geweigerd, {}, "het scherm gaf alleen zwart", {}};
    beeld.setDevicePixelRatio(1); // plain pixels from here on
    return {Uitkomst::ok, std::move(beeld), {}, oorsprong};
}
