/*
 * Runs the entry's replaceable callback through doe() whenever the action triggers, by click or
 * shortcut.
 */
#include "controls/menuregel.h"

MenuRegel::MenuRegel(const QString& titel, const QKeySequence& toets, Blok blok, QObject* ouder)
    : QAction(titel, ouder), blok_(std::move(blok)) {
    setShortcut(toets);
    connect(this, &QAction::triggered, this, &MenuRegel::doe);
}

void MenuRegel::doe() {
    if (blok_) blok_();
}
