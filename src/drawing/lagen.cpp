#include "drawing/lagen.h"

#include "drawing/laag.h"
#include "drawing/tekenvlak.h"

Lagen::~Lagen() {
    ruimOp();
}

void Lagen::ruimOp() {
    qDeleteAll(std::exchange(lijst_, {}));
}

void Lagen::bouw(const QList<Scherm>& schermen, Baas& baas, bool verborgen) {
    const QList<Laag*> oud = std::exchange(lijst_, {});
    // A stroke still being drawn is finished first, so that it moves with the ink.
    for (Laag* o : oud)
        o->vlak()->rondAf();
    const qreal hoofdHoogte = Schermen::hoofdHoogte();
    for (const Scherm& s : schermen) {
        auto* laag = new Laag(s, baas, hoofdHoogte);
        for (Laag* o : oud)
            if (o->scherm().frame == s.frame) {
                laag->vlak()->zetStrepen(o->vlak()->strepen());
                break;
            }
        if (!verborgen) {
            laag->show();
            laag->raise();
        }
        lijst_.append(laag);
    }
    for (Laag* o : oud)
        o->close(); // deletes itself
}

bool Lagen::heeftInkt() const {
    for (Laag* l : lijst_)
        if (!l->vlak()->strepen().isEmpty()) return true;
    return false;
}

void Lagen::pasAan(Stuk gekozen) {
    for (Laag* l : lijst_)
        l->pasAan(gekozen);
}

void Lagen::toon() {
    for (Laag* l : lijst_) {
        l->show();
        l->raise();
    }
}

void Lagen::verberg() {
    for (Laag* l : lijst_)
        l->hide();
}

Laag* Lagen::onder(QPoint muis) const {
    for (Laag* l : lijst_)
        if (l->geometry().contains(muis)) return l;
    return lijst_.isEmpty() ? nullptr : lijst_.first();
}
