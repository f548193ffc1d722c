#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

// One toolbar button: a symbol above a short word, drawn by itself. It acts
// when the mouse button is released over it, and never takes the keyboard.
class BalkKnop : public QWidget {
    Q_OBJECT
public:
    static constexpr int hoogte = 60;
    static constexpr int minBreedte = 64;
    // The symbols are drawn in a 24-point square with their strokes filling
    // about 20 points of it: the size of a 20-point symbol beside 11.5-point words.
    static constexpr int symboolGrootte = 24;

    BalkKnop(const QString& symbool, const QString& woord, const QString& tip, std::function<void()> blok,
             QWidget* ouder = nullptr);

    const QString& symbool() const { return symbool_; }
    const QString& woord() const { return woord_; }
    bool heeftSymbool() const { return heeftSymbool_; }
    void zetBlok(std::function<void()> blok) { blok_ = std::move(blok); }

    // Drawn as switched on: it stands for the chosen tool.
    bool aan() const { return aan_; }
    void zetAan(bool aan);
    // The colour of the symbol instead of the house ink (the colour button shows the pen's colour).
    std::optional<QColor> tint() const { return tint_; }
    void zetTint(const QColor& tint);

    // What a click does, when the button is enabled; assistive technology presses it this way.
    void doe();

    QSize sizeHint() const override { return maat(); }
    QSize minimumSizeHint() const override { return maat(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QSize maat() const;
    QSizeF kolom() const;
    const QPixmap& symboolBeeld(qreal schaal);

    std::function<void()> blok_;
    QString symbool_;
    QString woord_;
    bool heeftSymbool_;
    bool aan_ = false;
    std::optional<QColor> tint_;
    QFont letter_;
    QPixmap beeld_; // rendered for the colour and scale below
    QColor beeldKleur_;
    qreal beeldSchaal_ = 0;
};
