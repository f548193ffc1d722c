#pragma once

#include <QImage>
#include <QWidget>

// The clip as the panel shows it: scaled to fit, at most 230 points high,
// centred, in a thin rounded frame.
class Voorbeeld : public QWidget {
    Q_OBJECT
public:
    // Shows nothing (and takes no room) when the clip text holds no picture.
    explicit Voorbeeld(const QString& beeld, QWidget* ouder = nullptr);

    const QImage& beeld() const { return beeld_; }
    // Shows another clip text (a panel built ahead of time gets its clip late).
    void zetBeeld(const QString& beeld);
    // Where the picture is drawn, in this widget's coordinates.
    QRect plaats() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breedte) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QSizeF maat(int breedte) const;

    QImage beeld_;
};
