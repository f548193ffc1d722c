#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Every key for one widget of ours, without taking the focus from the
// program that has it: when it lets go, the keys go back there. Another
// program may hold the keyboard for a moment (an open menu), so a refused
// grab is asked again for a while.
class ToetsenbordGreep : public QObject {
    Q_OBJECT
public:
    // `mislukt` runs when the keyboard could not be had after all attempts.
    explicit ToetsenbordGreep(std::function<void()> mislukt, QObject* ouder = nullptr);
    ~ToetsenbordGreep() override;

    // `nogNodig` is asked before each new attempt; false stops them.
    void neem(QWidget* ontvanger, std::function<bool()> nogNodig);
    void geefTerug();
    // The widget that holds the keyboard now, if any.
    QWidget* houder() const { return houder_; }

private:
    void probeer(QWidget* ontvanger, std::function<bool()> nogNodig, int poging);

    std::function<void()> mislukt_;
    QPointer<QWidget> houder_;
    int ronde_ = 0; // a newer neem() or geefTerug() ends the attempts of an older one
};
