#pragma once

#include <QImage>
#include <QString>
#include <memory>

class QScreen;

// A still picture of one screen as the teacher sees it: every window on it,
// Brimvel's overlays with their ink included. Windows that must stay out of the
// picture are hidden by the caller before it asks.
class SchermGreep {
public:
    enum class Uitkomst {
        ok,
        geweigerd, // the session does not let Brimvel read the screen
        mislukt,   // the grab itself failed
    };
    struct Foto {
        Uitkomst uitkomst = Uitkomst::mislukt;
        // The whole screen at its own scale (frame × scale pixels), top-left origin.
        QImage beeld;
        QString fout; // why, when not ok
    };

    virtual ~SchermGreep() = default;

    // Whether this session lets Brimvel read the screen at all. Asks nothing.
    virtual bool magOpnemen() const = 0;
    // Makes sure the display server has handled every request so far (windows
    // just hidden or repainted), before the caller waits for the screen to follow.
    virtual void rondreis() = 0;
    virtual Foto grijp(QScreen* scherm) = 0;
};

// X11: the root window's pixels through QScreen::grabWindow. Under XWayland the
// compositor may hand out black instead of the desktop; that counts as refused.
class SchermGreepX11 : public SchermGreep {
public:
    bool magOpnemen() const override;
    void rondreis() override;
    Foto grijp(QScreen* scherm) override;

    // Whether an all-black picture means the session hid the desktop from us:
    // only in a Wayland session, where a real desktop is never all black.
    static bool zwartIsWeigering();
};

// A session without any way to read the screen.
class SchermGreepGeen : public SchermGreep {
public:
    bool magOpnemen() const override { return false; }
    void rondreis() override {}
    Foto grijp(QScreen*) override { return {Uitkomst::geweigerd, {}, "geen schermopname in deze sessie"}; }
};

// The form that fits this session.
std::unique_ptr<SchermGreep> maakSchermGreep();

// True when every pixel is pure black (or the image is null).
bool helemaalZwart(const QImage& beeld);
