#pragma once

#include <QAbstractButton>

class QLabel;

// A choice card of the send panel: a bold title over one line of explanation
// on a white rounded card, clickable over its whole surface.
class Keuze : public QAbstractButton {
    Q_OBJECT
public:
    Keuze(const QString& kop, const QString& uitleg, QWidget* ouder = nullptr);

    QString kop() const;
    QString uitleg() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* kop_;
    QLabel* uitleg_;
};
