#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QRect>
#include <QVector>

#include <functional>

// How an overlay shows its ink where no compositor blends windows with the
// screen beneath: every pixel is either fully shown or not at all, and the
// window takes the shape of the pixels shown. Clear and nearly clear pixels
// (the background, the selection's dim) are left out; ink is shown opaque in
// its own colour. Translucent ink (the highlighter) is shown as a hatch of
// its colour, so that the text it marks stays readable between the lines.
class InktVorm : public QGraphicsEffect {
public:
    using Vorm = std::function<void(const QVector<QRect>&)>;
    // `vorm` gets the pixels shown (device pixels of the surface, as rows of
    // runs) whenever they change.
    explicit InktVorm(Vorm vorm, QObject* ouder = nullptr);

    // Turns a rendered image (premultiplied ARGB) in place into what is shown
    // and returns the pixels shown.
    static QVector<QRect> maakHard(QImage& beeld);

protected:
    void draw(QPainter* p) override;

private:
    Vorm vorm_;
    QVector<QRect> laatst_;
    bool eerst_ = true;
};
