#pragma once

#include "clip/website.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

// What the send panel shows and does: whether the teacher is logged in and
// which classes there are, what the teacher typed, and the three ways of
// sending, copying and logging in. Every change of a property tells the view
// through `veranderd`.
class PaneelModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Stand stand READ stand NOTIFY veranderd)
    Q_PROPERTY(QString klas READ klas WRITE zetKlas NOTIFY veranderd)
    Q_PROPERTY(QString aanwijzing READ aanwijzing WRITE zetAanwijzing NOTIFY veranderd)
    Q_PROPERTY(bool vraagOpen READ vraagOpen WRITE zetVraagOpen NOTIFY veranderd)
    Q_PROPERTY(QString vraagSoort READ vraagSoort WRITE zetVraagSoort NOTIFY veranderd)
    Q_PROPERTY(QString antwoord READ antwoord WRITE zetAntwoord NOTIFY veranderd)
    Q_PROPERTY(QString status READ status NOTIFY veranderd)
    Q_PROPERTY(bool fout READ fout NOTIFY veranderd)
    Q_PROPERTY(bool bezig READ bezig NOTIFY veranderd)
    Q_PROPERTY(bool loginNodig READ loginNodig NOTIFY veranderd)
public:
    // `geenAntwoord`: the website left the question for the classes unanswered longer
    // than the panel waits.
    enum class Stand { laden, uit, geenKlas, klaar, geenAntwoord };
    Q_ENUM(Stand)
    // The three ways of sending. Every switch over them lists all three, so a
    // new one cannot be forgotten in the request or the notice.
    enum class Soort { wisbord, kijk, vraag };
    Q_ENUM(Soort)

    // How long the panel waits for the website before it says it did not answer.
    // The request itself keeps its own, longer limit; a late reply still counts.
    static constexpr std::chrono::milliseconds standaardGeduld{20'000};
    // How often the panel asks again whether the teacher is logged in, once Log in was
    // pressed: a login in a login window that was already open reaches it too.
    static constexpr std::chrono::milliseconds standaardSpeurTijd{2'000};

    struct Klas {
        QString id;
        QString naam;
        bool operator==(const Klas&) const = default;
    };
    using Melder = std::function<void(const QString&)>;

    PaneelModel(QString beeld, Website& website, Melder melder, QObject* ouder = nullptr);

    const QString& beeld() const { return beeld_; }
    // The clip of a panel built ahead of time, given once the clip is there.
    void zetBeeld(QString beeld) { beeld_ = std::move(beeld); }
    Stand stand() const { return stand_; }
    const QList<Klas>& klassen() const { return klassen_; }
    const QString& klas() const { return klas_; }
    const QString& aanwijzing() const { return aanwijzing_; }
    bool vraagOpen() const { return vraagOpen_; }
    const QString& vraagSoort() const { return vraagSoort_; }
    const QString& antwoord() const { return antwoord_; }
    const QString& status() const { return status_; }
    bool fout() const { return fout_; }
    bool bezig() const { return bezig_; }
    // The website said, on a send, that nobody is logged in: the panel offers the login.
    bool loginNodig() const { return loginNodig_; }
    void zetGeduld(std::chrono::milliseconds geduld) { geduld_ = geduld; }
    void zetSpeurTijd(std::chrono::milliseconds tijd) { speurTijd_ = tijd; }
    // The panel closed: the model asks the website nothing more of its own accord.
    void gesloten() { dicht_ = true; }

    void zetKlas(const QString& id);
    void zetAanwijzing(const QString& tekst);
    // Only opens: the question form stays for the life of the panel.
    void zetVraagOpen(bool open);
    void zetVraagSoort(const QString& soort);
    void zetAntwoord(const QString& tekst);

    // Asks the website who is logged in and which classes there are. Returns at once.
    void laad();
    // Sends the clip; `sluit` closes the panel on success. Nothing while a send is
    // under way.
    void stuur(Soort soort, std::function<void()> sluit);
    // Puts the picture on the clipboard and closes the panel; false (and nothing
    // happens) when the clip text holds no picture.
    bool kopieer(const std::function<void()>& sluit);
    // Opens the website's login; the classes load again once it succeeded, also
    // when the login happens in a login window that was open already.
    void login();

    // The request body of a send, exactly as it goes to the website.
    static QJsonObject body(Soort soort, const QString& klas, const QString& beeld, const QString& aanwijzing,
                            const QString& vraagSoort, const QString& antwoord);
    // The outcome of a load: the state, the classes and the class chosen, from the
    // reply and the class stored last.
    struct Lading {
        Stand stand;
        QList<Klas> klassen;
        QString klas;
    };
    static Lading lees(const std::optional<Website::Antwoord>& antwoord,
                       const std::optional<QString>& bewaard);
    // The status text of a failed send.
    static QString foutTekst(const std::optional<Website::Antwoord>& antwoord);
    // The notice key of a successful send.
    static QString meldSleutel(Soort soort);
    // The kind's own name, for logs and tests.
    static QString naam(Soort soort);

Q_SIGNALS:
    void veranderd();
    // A login started here succeeded: the login window has closed.
    void terugVanInloggen();

private:
    QCoro::Task<> laadTaak(quint64 nr);
    QCoro::Task<> stuurTaak(quint64 nr, Soort soort, QJsonObject body, std::function<void()> sluit);
    void geenAntwoord(const QString& wat);
    QCoro::Task<> speurLogin();
    bool wachtOpLogin() const { return stand_ == Stand::uit || loginNodig_; }
    template <typename T> void zet(T& veld, const T& waarde);

    Website& website_;
    Melder melder_;
    QString beeld_;
    Stand stand_ = Stand::laden;
    QList<Klas> klassen_;
    QString klas_;
    QString aanwijzing_;
    bool vraagOpen_ = false;
    QString vraagSoort_ = "tekst";
    QString antwoord_;
    QString status_;
    bool fout_ = false;
    bool bezig_ = false;
    bool loginNodig_ = false;
    std::chrono::milliseconds geduld_ = standaardGeduld;
    std::chrono::milliseconds speurTijd_ = standaardSpeurTijd;
    bool speurt_ = false;
    bool dicht_ = false;
    // Numbers of the last load and the last send started: only their replies decide.
    quint64 lading_ = 0;
    quint64 zending_ = 0;
};
