/*
 * Builds the login window: a navy bar with an explanation and a button sits above a web view that
 * starts on the phone-login page. Clicking the button loads the form page in the same view.
 * Closing emits gaatDicht before the widget's own close handling runs.
 */
#include "site/loginvenster.h"

#include "basis/kleuren.h"
#include "basis/letter.h"
#include "basis/taal.h"
#include "site/webvenster.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

LoginVenster::LoginVenster(QWebEngineProfile* profiel, QWidget* ouder) : QWidget(ouder) {
    WebVenster::zetVensterSoort(this, Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(Taal::t("loginKop") + " · " + Taal::t("naam"));
    resize(980, 720);

    web_ = new QWebEngineView(this);
    web_->setPage(new VensterPagina(profiel, web_));

    auto* kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    // `maakBalk` creates `knop_` and `uitleg_`, so it must run before the connect below uses
    // `knop_`.
    kolom->addWidget(maakBalk());
    // Stretch factor 1 gives the web view all the height the bar does not take.
    kolom->addWidget(web_, 1);

    connect(knop_, &QPushButton::clicked, this, [this] { WebVenster::laad(web_, formulierPad); });
    WebVenster::laad(web_, telefoonPad);
}

QWidget* LoginVenster::maakBalk() {
    auto* balk = new QWidget(this);
    // Without auto fill the palette's Window colour is never painted, and the navy would not show.
    balk->setAutoFillBackground(true);
    QPalette p = balk->palette();
    p.setColor(QPalette::Window, Kleuren::navy());
    balk->setPalette(p);

    uitleg_ = new QLabel(Taal::t("loginUitleg"), balk);
    uitleg_->setFont(Letter::systeem(14, QFont::Medium, uitleg_));
    QPalette wit = uitleg_->palette();
    wit.setColor(QPalette::WindowText, Qt::white);
    uitleg_->setPalette(wit);

    knop_ = new QPushButton(Taal::t("loginHier"), balk);

    auto* rij = new QHBoxLayout(balk);
    rij->setContentsMargins(16, 10, 12, 10);
    rij->addWidget(uitleg_);
    rij->addStretch(1);
    rij->addWidget(knop_);
    return balk;
}

void LoginVenster::closeEvent(QCloseEvent* event) {
    Q_EMIT gaatDicht();
    QWidget::closeEvent(event);
}
