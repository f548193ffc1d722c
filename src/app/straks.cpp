#include "app/straks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Watches one window for its first paint, then lets the events already waiting go first, and
// then runs the work once. Deletes itself afterwards.
class Wachter : public QObject {
public:
    Wachter(QWidget* venster, std::function<void()> doe, int uiterlijk)
        : venster_(venster), doe_(std::move(doe)) {
        if (venster_ && venster_->isVisible()) {
            venster_->installEventFilter(this);
            // Never drawn (no display to draw on): the work still comes, a little later.
            QTimer::singleShot(uiterlijk, this, &Wachter::wachtOpRust);
        } else {
            wachtOpRust();
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The paint has been handed to the window system by the time the loop goes idle.
        if (object == venster_ && event->type() == QEvent::Paint) wachtOpRust();
        return false;
    }

private:
    void wachtOpRust() {
        if (wacht_) return;
        wacht_ = true;
        if (venster_) venster_->removeEventFilter(this);
        // A zero timer fires once the events already waiting are handled: the rest of the start
        // (the notice, the overlays' first paints) goes first.
        QTimer::singleShot(0, this, &Wachter::doe);
    }
    void doe() {
        if (gedaan_) return;
        gedaan_ = true;
        if (doe_) doe_();
        deleteLater();
    }

    QPointer<QWidget> venster_;
    std::function<void()> doe_;
    bool wacht_ = false;
    bool gedaan_ = false;
};

} // namespace

namespace Straks {

void naEersteBeeld(QWidget* venster, std::function<void()> doe, int uiterlijk) {
    new Wachter(venster, std::move(doe), uiterlijk);
}

} // namespace Straks
