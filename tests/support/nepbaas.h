/*
 * Takes the place of `Bediening` in tests. Each query returns the public field the test set, and
 * each command appends a text line to `oproepen` instead of acting, so a test checks which
 * commands arrived and in what order.
 */
#pragma once

#include "controls/bediening.h"

#include <QStringList>

// A controller that only remembers what it was asked to do, with a state the
// test sets by hand.
struct NepBaas : Bediening {
    // A known default tool and pen colour, for tests that never set them.
    Stuk stuk = Stuk::wijs;
    QColor kleur{214, 58, 111};
    bool terug = false;
    bool opnieuw = false;
    bool inkt = false;
    bool weg = false;
    QStringList oproepen;

    // Gives the word used in "kies …" lines; a value outside the listed cases gives an empty
    // string.
    static QString naam(Stuk s) {
        switch (s) {
        case Stuk::wijs:
            return "wijs";
        case Stuk::pen:
            return "pen";
        case Stuk::markeer:
            return "markeer";
        case Stuk::gum:
            return "gum";
        case Stuk::knip:
            return "knip";
        case Stuk::lasso:
            return "lasso";
        }
        return {};
    }

    Stuk gekozen() const override { return stuk; }
    QColor penKleur() const override { return kleur; }
    bool kanTerug() const override { return terug; }
    bool kanOpnieuw() const override { return opnieuw; }
    bool heeftInkt() const override { return inkt; }
    bool verborgen() const override { return weg; }
    void kies(Stuk s) override { oproepen << "kies " + naam(s); }
    void volgendeKleur() override { oproepen << "volgendeKleur"; }
    void maakOngedaan() override { oproepen << "maakOngedaan"; }
    void doeOpnieuw() override { oproepen << "doeOpnieuw"; }
    void wisAlles() override { oproepen << "wisAlles"; }
    // Only logs "ja" or "nee"; `weg` stays as the test set it, so `verborgen()` does not follow
    // this call.
    void zetVerborgen(bool v) override { oproepen << QString("zetVerborgen ") + (v ? "ja" : "nee"); }
};
