/*
 * Builds the tools window: a web view with a VensterPagina on the given profile fills the whole
 * window without margins and loads `pad` straight away. Closing emits gaatDicht before the
 * widget's own close handling runs.
 */
#include "site/gereedschapvenster.h"

#include "basis/taal.h"
#include "site/webvenster.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QWebEngineView>

GereedschapVenster::GereedschapVenster(QWebEngineProfile* profiel, QWidget* ouder) : QWidget(ouder) {
    WebVenster::zetVensterSoort(this, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                          Qt::WindowMaximizeButtonHint);
    setWindowTitle(Taal::t("gereedschap") + " · " + Taal::t("naam"));
    resize(560, 520);

    web_ = new QWebEngineView(this);
    web_->setPage(new VensterPagina(profiel, web_));
    auto* vlak = new QVBoxLayout(this);
    vlak->setContentsMargins(0, 0, 0, 0);
    vlak->addWidget(web_);

    WebVenster::laad(web_, pad);
}

void GereedschapVenster::closeEvent(QCloseEvent* event) {
    // Emitted first, so whoever listens still sees the window before it closes.
    Q_EMIT gaatDicht();
    QWidget::closeEvent(event);
}
