#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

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
        // Pixels of the screen at its own scale: at least the part asked for.
        QImage beeld;
        QString fout;     // why, when not ok
        QPoint oorsprong; // where the picture's top-left pixel lies on the screen
    };

    virtual ~SchermGreep() = default;

    // Whether this session lets Brimvel read the screen at all. Asks nothing.
    virtual bool magOpnemen() const = 0;
    // Makes sure the display server has handled every request so far (windows
    // just hidden or repainted), before the caller waits for the screen to follow.
    virtual void rondreis() = 0;
    // The pixels of `gebied` (the screen's own pixels, top-left origin) as the
    // screen shows them now; a null `gebied` asks for the whole screen.
    virtual Foto grijp(QScreen* scherm, const QRect& gebied) = 0;
};

// A session without any way to read the screen.
class SchermGreepGeen : public SchermGreep {
public:
    bool magOpnemen() const override { return false; }
    void rondreis() override {}
    Foto grijp(QScreen*, const QRect&) override {
        return {Uitkomst::geweigerd, {}, "geen schermopname in deze sessie", {}};
    }
};
