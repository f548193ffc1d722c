#pragma once

#include "platform/schermgreep.h"

// X11: the root window's pixels through QScreen::grabWindow. Under XWayland the
// compositor may hand out black instead of the desktop; that counts as refused.
class SchermGreepX11 : public SchermGreep {
public:
    bool magOpnemen() const override;
    void rondreis() override;
    Foto grijp(QScreen* scherm, const QRect& gebied) override;

    // The part of the screen in its own points that covers `gebied` in pixels
    // at a whole-number scale; a null rectangle (the whole screen) otherwise.
    static QRect punten(const QRect& gebied, qreal schaal);

    // Whether an all-black picture means the session hid the desktop from us:
    // only in a Wayland session, where a real desktop is never all black.
    static bool zwartIsWeigering();
};

// True when every pixel is pure black (or the image is null).
bool helemaalZwart(const QImage& beeld);
