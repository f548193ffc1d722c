#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <functional>

// System-wide keys on X11: Control+Alt with a letter, grabbed on the root
// window so they work whichever program is in front, also with Caps Lock or
// Num Lock on. A press is handed on after the X event has been dealt with.
class SneltoetsGreep : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `ingedrukt` gets the id of a grabbed key, in a later turn of the event loop.
    explicit SneltoetsGreep(std::function<void(quint32)> ingedrukt, QObject* ouder = nullptr);
    ~SneltoetsGreep() override;

    // Whether this session can grab keys at all (an X11 display).
    bool beschikbaar() const;
    // Grabs Control+Alt+`letter` (a to z) under `id`. The key is taken by its
    // place on the keyboard: the key that carries the letter on a US layout.
    // False when another program already holds the combination, or the letter
    // has no key; nothing of it is then held.
    bool grijp(quint32 id, char letter);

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
