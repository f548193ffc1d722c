#pragma once

#include "site/wachtlijst.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWebEnginePage>
#include <chrono>

// The hidden page: a document of the website, never shown, in which every API request runs so
// that it carries the teacher's session. It loads "/robots.txt" of the current origin when it
// has no page of that origin yet, and is reused after that.
class StillePagina : public QWebEnginePage {
    Q_OBJECT
public:
    StillePagina(QWebEngineProfile* profiel, std::chrono::milliseconds laadTijd, QObject* ouder = nullptr);

    // Makes sure a page of `site` is loaded; returns when it is, or when loading failed or took
    // longer than the load time.
    QCoro::Task<> verborgen(QString site);

    bool geladen() const { return geladen_; }
    // Whether the document shown belongs to `site`.
    bool opSite(const QString& site) const;

Q_SIGNALS:
    // A console message of any script in the page; the request bridge picks out its own.
    void consoleBericht(const QString& bericht);
    // The document is being replaced or its process died: scripts under way will not finish.
    void verlaten();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel niveau, const QString& bericht, int regel,
                                  const QString& bron) override;

private:
    void laad(const QUrl& url);
    void klaar(bool gelukt);

    bool geladen_ = false;
    Wachtlijst klaar_{this};
    QTimer wekker_;
};
