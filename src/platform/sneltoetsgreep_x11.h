#pragma once

#include "platform/sneltoetsgreep.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <functional>

// System-wide keys on X11: Control+Alt with a letter, grabbed on the root
// window so they work whichever program is in front, also with Caps Lock or
// Num Lock on. A press is handed on after the X event has been dealt with.
class SneltoetsGreepX11 : public QObject, public SneltoetsGreep, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `ingedrukt` gets the id of a grabbed key, in a later turn of the event loop.
    explicit SneltoetsGreepX11(std::function<void(quint32)> ingedrukt, QObject* ouder = nullptr);
    ~SneltoetsGreepX11() override;

    bool beschikbaar() const override;
    // The key is taken by its place on the keyboard: the key that carries the
    // letter on a US layout. A combination held by another program comes back
    // from the X server as refused.
    bool grijp(quint32 id, char letter) override;

    bool nativeEventFilter(const QByteArray& soort, void* bericht, qintptr* uitkomst) override;

private:
    struct Greep {
        quint32 id;
        quint8 toets;
    };
    void laatLos(quint8 toets);

    std::function<void(quint32)> ingedrukt_;
    QList<Greep> grepen_;
    QList<quint16> varianten_; // the modifier masks grabbed for every key
};
