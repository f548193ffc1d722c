/*
 * Grabs a whole screen through Qt when an X11 connection exists and refuses otherwise. A null
 * image counts as a refusal. Under a Wayland session an all-black image also counts as a refusal,
 * not as a picture.
 */
#include "platform/schermgreep.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {

xcb_connection_t* verbinding() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// Only the colour bits count, so transparent black is black too. Other formats are first converted
// to RGB32, and a null image counts as black.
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
    // Either sign of Wayland is enough, for example an X11 connection through XWayland with
    // WAYLAND_DISPLAY set.
    return qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

SchermGreep::Foto SchermGreepX11::grijp(QScreen* scherm) {
    // A missing connection counts as a refusal by the session; a missing screen counts as a failed
    // call.
    if (!verbinding()) return {Uitkomst::geweigerd, {}, "geen X11-verbinding"};
    if (!scherm) return {Uitkomst::mislukt, {}, "geen scherm"};
    QImage beeld = scherm->grabWindow(0).toImage();
    if (beeld.isNull()) return {Uitkomst::geweigerd, {}, "het scherm gaf geen beeld"};
    if (zwartIsWeigering() && helemaalZwart(beeld))
        return {Uitkomst::geweigerd, {}, "het scherm gaf alleen zwart"};
    // Otherwise the image keeps the screen's scale, and sizes would be read in points instead of
    // pixels.
    beeld.setDevicePixelRatio(1); // plain pixels from here on
    return {Uitkomst::ok, std::move(beeld), {}};
}

std::unique_ptr<SchermGreep> maakSchermGreep() {
    // Decided at call time by whether an X11 connection exists, not by the platform name.
    if (verbinding()) return std::make_unique<SchermGreepX11>();
    return std::make_unique<SchermGreepGeen>();
}
