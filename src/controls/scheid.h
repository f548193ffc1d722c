#pragma once

#include <QWidget>

// A thin vertical line between groups of toolbar buttons.
class Scheid : public QWidget {
    Q_OBJECT
public:
    explicit Scheid(QWidget* ouder = nullptr);

    QSize sizeHint() const override { return {13, 40}; }

protected:
    void paintEvent(QPaintEvent* e) override;
};
