#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class QMessageBox;
class QWebEngineView;
class QWidget;

// The page of a login or tools window. A link that asks for a new window opens in the default
// browser instead; Brimvel never shows a pop-up of its own.
//
// A page's dialogs never block: a page could ask for them in a loop and so keep the teacher from
// everything a blocking dialog holds up. An alert shows its text in one message of the page's
// own window, which stays open and shows the latest text; a question is declined at once, as if
// the teacher had cancelled it.
class VensterPagina : public QWebEnginePage {
    Q_OBJECT
public:
    explicit VensterPagina(QWebEngineProfile* profiel, QObject* ouder = nullptr);

protected:
    void javaScriptAlert(const QUrl& bron, const QString& tekst) override;
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    QPointer<QMessageBox> melding_;
};

// What the login and tools windows share.
namespace WebVenster {

// Whether a page may hand this address to the default browser: web addresses only, so a page
// cannot start a local program or open a local file through the system's handlers.
bool magNaarBrowser(const QUrl& url);

// Loads the website's `pad` in `view`; with a malformed origin the view stays empty and the log
// says so.
void laad(QWebEngineView* view, const QString& pad);

// Floating above other windows, out of the taskbar; `knoppen` are the title bar's buttons.
void zetVensterSoort(QWidget* venster, Qt::WindowFlags knoppen);

// Centres the window on the primary screen, shows it and gives it the keyboard.
void toon(QWidget* venster);
// Brings an open window to the front and gives it the keyboard.
void naarVoren(QWidget* venster);

} // namespace WebVenster
