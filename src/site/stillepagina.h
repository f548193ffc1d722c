#pragma once

#include "basis/wachtlijst.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <chrono>
#include <memory>

class QWebEngineLoadingInfo;

// The hidden page: a document of the website, never shown, in which every API request runs so
// that it carries the teacher's session. It loads "/robots.txt" of the current origin when it
// has no page of that origin yet, and is reused after that.
//
// A page counts as loaded only when the document itself, asked from Brimvel's own script world,
// says it belongs to the origin of its address. The engine's own error page (shown under the
// website's address when the website answers with an error and no body, or cannot be reached)
// has an opaque origin and never passes, and a reply without content leaves the previous
// document; when a load ends like that, the page puts an empty document under the same address,
// which needs nothing from the website. Only a load that takes too long gives no document.
class StillePagina : public QWebEnginePage {
    Q_OBJECT
public:
    StillePagina(QWebEngineProfile* profiel, std::chrono::milliseconds laadTijd, QObject* ouder = nullptr);
    ~StillePagina() override;

    // Makes sure a page of `site` is loaded; returns when it is, or when loading failed or took
    // longer than the load time.
    QCoro::Task<> verborgen(QString site);

    // True once a real document of the page's address is there.
    bool geladen() const { return geladen_; }
    // Whether the address shown belongs to `site`.
    bool opSite(const QString& site) const;
    // Why the last load gave no document; empty after a load that did.
    QString laadFout() const { return laadFout_; }

    // The script that tells whether the document belongs to the origin of `adres`.
    static QString echtScript(const QUrl& adres);

Q_SIGNALS:
    // A console message of any script in the page; the request bridge picks out its own.
    void consoleBericht(const QString& bericht);
    // The document is being replaced or its process died: scripts under way will not finish.
    void verlaten();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel niveau, const QString& bericht, int regel,
                                  const QString& bron) override;
    // Never shown, so nobody could answer a dialog: alerts vanish, questions are declined.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    void laad(const QUrl& url);
    void geladenOfNiet(bool gelukt);
    void keur();
    void beoordeel(bool echt);
    void klaar(bool gelukt);

    bool geladen_ = false;
    bool bezig_ = false;     // a load is under way that has not been judged yet
    bool vervangen_ = false; // the empty document stands in for the one loaded
    int generatie_ = 0;      // counts loads, so a late answer about an older document is ignored
    QUrl doel_;              // what verborgen() loads
    QString laadFout_;
    Wachtlijst klaar_{this};
    QTimer wekker_;
    std::shared_ptr<int> leven_ = std::make_shared<int>(0);
};
