/*
 * Gives the pages of the login and tools windows their behaviour: a request for a new window goes
 * to the default browser only for a web address, and alerts reuse one non-modal message box per
 * page. The WebVenster helpers load paths under the current website origin, set the floating
 * window kind, and centre and raise windows; toon ends by calling naarVoren.
 */
#include "site/webvenster.h"

#include "basis/log.h"
#include "basis/taal.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineView>
#include <QWidget>

VensterPagina::VensterPagina(QWebEngineProfile* profiel, QObject* ouder) : QWebEnginePage(profiel, ouder) {
    // Not opening the request in a page of ours leaves Qt without a window to show.
    connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& verzoek) {
        // Any address other than http or https with a host is dropped, so nothing opens at all.
        if (WebVenster::magNaarBrowser(verzoek.requestedUrl()))
            QDesktopServices::openUrl(verzoek.requestedUrl());
    });
}

void VensterPagina::javaScriptAlert(const QUrl&, const QString& tekst) {
    QWebEngineView* view = QWebEngineView::forPage(this);
    QWidget* venster = view ? view->window() : nullptr;
    if (!venster) return;
    // Made once and reused; because it is deleted on close, the QPointer turns null and the next
    // alert builds a new box.
    if (!melding_) {
        melding_ = new QMessageBox(QMessageBox::Information, venster->windowTitle(), QString(),
                                   QMessageBox::Ok, venster);
        melding_->setWindowModality(Qt::NonModal);
        melding_->setAttribute(Qt::WA_DeleteOnClose);
        // The page's words, never markup of its own.
        melding_->setTextFormat(Qt::PlainText);
    }
    melding_->setText(tekst);
    melding_->show();
}

namespace WebVenster {

bool magNaarBrowser(const QUrl& url) {
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == u"https" || schema == u"http") && !url.host().isEmpty();
}

void laad(QWebEngineView* view, const QString& pad) {
    const QString adres = Taal::site() + pad;
    const QUrl url(adres);
    if (!url.isValid() || url.host().isEmpty()) {
        Log::schrijf("Pagina laden mislukt: " + adres);
        return;
    }
    view->load(url);
}

void zetVensterSoort(QWidget* venster, Qt::WindowFlags knoppen) {
    venster->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | knoppen);
}

void toon(QWidget* venster) {
    if (QScreen* scherm = QGuiApplication::primaryScreen()) {
        // The rectangle takes the window's present size and is centred on the screen's area free
        // of panels.
        QRect r(QPoint(), venster->size());
        r.moveCenter(scherm->availableGeometry().center());
        venster->move(r.topLeft());
    }
    naarVoren(venster);
}

void naarVoren(QWidget* venster) {
    // Only the minimized bit is cleared, so a maximized window stays maximized.
    venster->setWindowState(venster->windowState() & ~Qt::WindowMinimized);
    venster->show();
    venster->raise();
    venster->activateWindow();
}

} // namespace WebVenster
