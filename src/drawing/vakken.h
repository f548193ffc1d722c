#pragma once

#include <QList>
#include <QRectF>
#include <unordered_map>
#include <vector>

// Numbered areas sorted into a grid of square cells, so that the areas
// meeting a small region are found without looking at all of them: a gesture
// in progress asks this for every move, however long it has become.
class Vakken {
public:
    explicit Vakken(qsizetype eerste = 0, qreal celMaat = 32) : eerste_(eerste), cel_(celMaat) {}

    // The next area: numbered one higher than the one before, the first `eerste`.
    void voegToe(const QRectF& gebied);
    // The numbers of the areas that meet `gebied`, ascending.
    QList<qsizetype> binnen(const QRectF& gebied) const;

private:
    bool cellen(const QRectF& gebied, int& x0, int& x1, int& y0, int& y1) const;
    static quint64 sleutel(int x, int y) { return (quint64(quint32(x)) << 32) | quint32(y); }

    qsizetype eerste_;
    qreal cel_;
    std::unordered_map<quint64, std::vector<qsizetype>> inhoud_;
    std::vector<QRectF> gebieden_;
};
