/*
 * Keeps cleared-surface images in one list, oldest first, with a running byte count. bewaar
 * appends and then evicts from the front until the count fits the budget. neem, both vergeet and
 * pasIn take entries out and subtract their size, so gebruikt_ always equals the sum over the
 * list.
 */
#include "drawing/bewaard.h"

Bewaarde& Bewaarde::gedeeld() {
    static Bewaarde b;
    return b;
}

void Bewaarde::bewaar(const void* vlak, const Strepen& strepen, QImage beeld) {
    // Storing an image larger than the whole budget would evict every other image and then itself,
    // so it is refused outright.
    if (beeld.sizeInBytes() > budget_) return;
    gebruikt_ += beeld.sizeInBytes();
    lijst_.push_back({vlak, strepen, std::move(beeld)});
    pasIn();
}

std::optional<QImage> Bewaarde::neem(const void* vlak, const Strepen& strepen) {
    for (auto i = lijst_.begin(); i != lijst_.end(); ++i)
        if (i->vlak == vlak && i->strepen == strepen) {
            // Only the first match is taken out; its size is read from the moved-out image before
            // the entry is erased.
            QImage uit = std::move(i->beeld);
            gebruikt_ -= uit.sizeInBytes();
            lijst_.erase(i);
            return uit;
        }
    return std::nullopt;
}

void Bewaarde::vergeet(const void* vlak) {
    lijst_.remove_if([&](const Beeld& b) {
        if (b.vlak != vlak) return false;
        gebruikt_ -= b.beeld.sizeInBytes();
        return true;
    });
}

void Bewaarde::vergeet(const void* vlak, const Strepen& strepen) {
    for (auto i = lijst_.begin(); i != lijst_.end(); ++i)
        if (i->vlak == vlak && i->strepen == strepen) {
            gebruikt_ -= i->beeld.sizeInBytes();
            lijst_.erase(i);
            return;
        }
}

void Bewaarde::verhuis(const void* van, const void* naar) {
    for (Beeld& b : lijst_)
        if (b.vlak == van) b.vlak = naar;
}

void Bewaarde::zetBudget(qint64 bytes) {
    budget_ = bytes;
    pasIn();
}

void Bewaarde::pasIn() {
    // The front is the oldest, so it goes first; a budget of zero or less empties the list.
    while (gebruikt_ > budget_ && !lijst_.empty()) {
        gebruikt_ -= lijst_.front().beeld.sizeInBytes();
        lijst_.pop_front();
    }
}
