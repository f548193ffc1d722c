#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

// The dotted handle at the toolbar's left end: dragging it moves the whole
// window; letting go reports, so the toolbar can remember where it is. A right
// click asks for the menu at the pointer.
class Greep : public QWidget {
    Q_OBJECT
public:
    explicit Greep(std::function<void()> losgelaten, std::function<void(QPoint)> menu = {},
                   QWidget* ouder = nullptr);

    QSize sizeHint() const override { return {22, 60}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> losgelaten_;
    std::function<void(QPoint)> menu_;
    std::optional<QPointF> start_; // where in the window the press began
};
