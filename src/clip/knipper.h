#pragma once

#include "clip/knipbaas.h"
#include "platform/schermen.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <chrono>
#include <functional>
#include <optional>

class QScreen;
class SchermGreep;

// From a finished selection to the send panel: back to pointing, the picture
// of that one screen without the toolbar, cut, masked for a freehand outline
// and encoded down the ladder until the data URL fits.
//
// The overlays draw nothing of the selection on the area it covers, so the
// picture is taken at once, ink and all, while the selection is still shown:
// no waiting for a compositor to show the screen without it. A grab counts
// only when the screen shows the box's edge as it was released (the
// compositor had caught up with the drag) and, where a toolbar or notice of
// Brimvel lay over the area, no longer shows that window; otherwise it is
// taken again a little later, a bounded number of times.
class Knipper : public QObject {
    Q_OBJECT
public:
    struct Opties {
        // Opens the send panel for a clip text; the real panel when empty.
        std::function<void(const QString&)> toon;
        // The alert when the session does not let Brimvel read the screen; the real one when empty.
        std::function<void()> vraagToestemming;
        // How often the grab is taken again at most, while the screen does not
        // yet show what it must. The first try comes `tussen` after the grab
        // before it, and each wait is twice the one before, up to `langste`: a
        // compositor that keeps up is caught within milliseconds, and one that
        // is late by a few hundred (a busy machine) still gets well over a
        // second before the clip is given up, whatever a grab itself takes.
        int pogingen = 40;
        std::chrono::milliseconds tussen{4};
        std::chrono::milliseconds langste{50};
        // And for at least this long, whatever the count: quick grabs would
        // otherwise use up the tries before a late compositor has caught up.
        std::chrono::milliseconds minstens{800};
    };

    // What `leg` gives: the clip text, or an error code with its description.
    struct Uitslag {
        std::optional<QString> beeld;
        int code = 0; // 1 no screen, 2 empty cut, 3 nothing fits; 0 with a description: the grab failed
        bool geweigerd = false; // the session refused the grab
        QString fout;
    };

    Knipper(KnipBaas& baas, SchermGreep& greep, QObject* ouder = nullptr);
    Knipper(KnipBaas& baas, SchermGreep& greep, Opties opties, QObject* ouder = nullptr);

    // `vorm`: the outline in global points (y up); `lasso`: freehand rather than a box.
    // The screen is grabbed before this returns, while nothing has been
    // repainted yet; where the grab must be taken again, that goes on in the
    // event loop.
    void knip(const QList<QPointF>& vorm, bool lasso, const Scherm& scherm);
    QCoro::Task<Uitslag> leg(QRectF doos, std::optional<QList<QPointF>> lijn, Scherm scherm);

    // The screen to grab: `scherm` itself when it is still there, else the one of the
    // same name, else the first; -1 without screens.
    static int kiesScherm(const QStringList& namen, const QString& naam);

Q_SIGNALS:
    // A capture ended (for tests and measurements): the clip text, or empty on failure.
    void klaar(const QString& beeld);

private:
    QCoro::Task<> neem(QRectF doos, std::optional<QList<QPointF>> lijn, Scherm scherm);
    void bereidPaneelVoor(std::chrono::milliseconds over);

    KnipBaas& baas_;
    SchermGreep& greep_;
    Opties opties_;
    bool eigenPaneel_ = false; // the real send panel, not one handed in
};
