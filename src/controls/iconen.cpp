#include "controls/iconen.h"

#include "platform/draad.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <mutex>
#include <optional>
#include <thread>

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

// Only QImage, QPainter and QSvgRenderer: safe on any thread.
QImage teken(const QString& naam, qreal punten, const QColor& kleur, qreal schaal) {
    QSvgRenderer tekening(pad(naam));
    if (!tekening.isValid()) return {};

    // Drawn at the device's own pixel count, so nothing is scaled afterwards.
    const int pixels = qCeil(punten * schaal);
    QImage uit(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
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

QString sleutel(const QString& naam, qreal punten, const QColor& kleur, qreal schaal) {
    return naam + u' ' + QString::number(punten) + u' ' + QString::number(kleur.rgba(), 16) + u' ' +
           QString::number(schaal);
}

// The drawings made ahead, and the worker making them. Lives as long as the process; the worker is
// short and is waited for at exit.
class Vooruit {
public:
    ~Vooruit() { wacht(); }

    void begin(QList<Iconen::Vraag> vragen) {
        wacht();
        klaar_.clear();
        gevraagd_.clear();
        for (const Iconen::Vraag& v : vragen)
            gevraagd_.insert(sleutel(v.naam, v.punten, v.kleur, v.schaal));
        draad_ = startElders([this, vragen = std::move(vragen)] {
            for (const Iconen::Vraag& v : vragen) {
                QImage beeld = teken(v.naam, v.punten, v.kleur, v.schaal);
                const std::lock_guard slot(mutex_);
                klaar_.insert(sleutel(v.naam, v.punten, v.kleur, v.schaal), std::move(beeld));
            }
        });
    }

    // The drawing for `s` when it was asked for ahead, once.
    std::optional<QImage> neem(const QString& s) {
        if (!gevraagd_.remove(s)) return std::nullopt;
        {
            const std::lock_guard slot(mutex_);
            if (klaar_.contains(s)) return klaar_.take(s);
        }
        wacht();
        return klaar_.take(s);
    }

private:
    void wacht() {
        if (draad_.joinable()) draad_.join();
    }

    std::thread draad_;
    std::mutex mutex_;
    QHash<QString, QImage> klaar_; // written by the worker under mutex_
    QSet<QString> gevraagd_;       // main thread only
};

Vooruit& vooruit() {
    static Vooruit een;
    return een;
}

} // namespace

namespace Iconen {

bool bestaat(const QString& naam) {
    laadBron();
    return !naam.isEmpty() && QFile::exists(pad(naam));
}

QPixmap beeld(const QString& naam, qreal punten, const QColor& kleur, qreal schaal) {
    if (!bestaat(naam)) return {};
    std::optional<QImage> getekend = vooruit().neem(sleutel(naam, punten, kleur, schaal));
    if (!getekend) getekend = teken(naam, punten, kleur, schaal);
    if (getekend->isNull()) return {};
    return QPixmap::fromImage(std::move(*getekend));
}

void tekenVooruit(QList<Vraag> vragen) {
    laadBron(); // registering the resource is not for the worker to do
    vooruit().begin(std::move(vragen));
}

QIcon paneel(bool donker) {
    laadBron();
    // Qt's SVG icon engine draws it afresh at whatever size the panel asks.
    return QIcon(pad(donker ? "brimvel.paneel.donker" : "brimvel.paneel.licht"));
}

} // namespace Iconen
