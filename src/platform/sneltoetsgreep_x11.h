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
    // The key is the one that gives the letter in the layout in use (on a German
    // keyboard Z is where a US keyboard has Y); a letter the layout lacks (a
    // Cyrillic layout, say) falls back to where a US keyboard has it. A
    // combination held by another program comes back from the X server as refused.
    bool grijp(quint32 id, char letter) override;
    void volgIndeling(std::function<void(const QList<quint32>&)> geweigerd) override;

    bool nativeEventFilter(const QByteArray& soort, void* bericht, qintptr* uitkomst) override;

private:
    struct Gevraagd {
        quint32 id;
        char letter;
    };
    struct Greep {
        quint32 id;
        quint8 toets;
    };
    void leesIndeling();
    bool houdVast(quint32 id, char letter);
    void laatLos(quint8 toets);
    void grijpOpnieuw();

    std::function<void(quint32)> ingedrukt_;
    std::function<void(const QList<quint32>&)> geweigerd_;
    QList<Gevraagd> gevraagd_;  // every key asked for, also those refused
    QList<Greep> grepen_;       // the keys held now
    QList<quint16> varianten_;  // the modifier masks grabbed for every key
    QList<quint8> letterToets_; // per letter a..z, the key that gives it now
    quint8 xkbGebeurtenis_ = 0; // the first event number of the XKB extension; 0: none
    bool opnieuwGepland_ = false;
};
