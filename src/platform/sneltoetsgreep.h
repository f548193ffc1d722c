#pragma once

#include <QList>
#include <QtGlobal>
#include <functional>

// System-wide hot keys: Control+Alt with a letter, working whichever program
// is in front, also with Caps Lock or Num Lock on. A press reaches the callback
// the form was made with (Platform::sneltoetsGreep), in a later turn of the
// event loop; what is held is let go when the grab is destroyed.
class SneltoetsGreep {
public:
    virtual ~SneltoetsGreep() = default;
    // Whether this session can grab keys at all.
    virtual bool beschikbaar() const = 0;
    // Grabs Control+Alt+`letter` (a to z) under `id`: the key that gives the
    // letter in the keyboard layout in use. False when another program already
    // holds the combination, or the letter has no key; nothing of it is then held.
    virtual bool grijp(quint32 id, char letter) = 0;
    // Where the keyboard layout can change while Brimvel runs, every key asked
    // for is grabbed again on the key that now gives its letter; `geweigerd`
    // then gets the ids that could not be had this time (empty when all could).
    virtual void volgIndeling(std::function<void(const QList<quint32>&)> geweigerd) { Q_UNUSED(geweigerd); }
};
