#pragma once

#include <QAction>
#include <functional>

// One entry of the menu: its callback runs when the teacher chooses it, and
// can be replaced after the entry exists.
class MenuRegel : public QAction {
    Q_OBJECT
public:
    using Blok = std::function<void()>;

    MenuRegel(const QString& titel, const QKeySequence& toets, Blok blok, QObject* ouder = nullptr);

    void zetBlok(Blok blok) { blok_ = std::move(blok); }
    // Runs the callback, if any.
    void doe();

private:
    Blok blok_;
};
