#pragma once

// Stand-ins for the capture's and the panel's surroundings: a website whose
// replies the test hands out, a controller that records what it was asked,
// and a screen grab that returns a picture the test painted.
#include "basis/wachtlijst.h"
#include "clip/knipbaas.h"
#include "clip/website.h"
#include "platform/schermgreep.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QObject>
#include <QStringList>
#include <memory>

// Every request waits until the test answers it with `antwoord`, in order.
class NepWebsite : public Website {
public:
    struct Vraag {
        QString method, pad;
        std::optional<QJsonObject> body;
    };
    QList<Vraag> vragen;
    int logins = 0;
    std::function<void()> daarna;

    QCoro::Task<std::optional<Antwoord>> api(QString method, QString pad,
                                             std::optional<QJsonObject> body) override {
        const int nummer = int(vragen.size());
        vragen.append({method, pad, body});
        // The state, not `this`: a request may still wait when the test's website is gone.
        const std::shared_ptr<Staat> staat = staat_;
        while (!staat->klaar.contains(nummer) && !staat->weg)
            co_await staat->wacht.wacht();
        co_return staat->klaar.take(nummer);
    }
    ~NepWebsite() override {
        staat_->weg = true;
        staat_->wacht.wekAlle();
    }
    void inloggen(std::function<void()> d) override {
        ++logins;
        daarna = std::move(d);
    }

    // Answers the oldest request not answered yet (also one still to come).
    void antwoord(std::optional<Antwoord> a) {
        staat_->klaar.insert(beantwoord_++, a);
        staat_->wacht.wekAlle();
    }
    int open() const { return int(vragen.size()) - beantwoord_; }

    static Antwoord ingelogd(QJsonArray klassen, std::optional<QString> open = {}) {
        QJsonObject data{{"ingelogd", true}, {"klassen", klassen}};
        if (open) data.insert("open", QJsonObject{{"klasId", *open}});
        return {true, 200, data};
    }

private:
    struct Staat {
        QHash<int, std::optional<Antwoord>> klaar;
        bool weg = false;
        Wachtlijst wacht{QCoreApplication::instance()};
    };
    std::shared_ptr<Staat> staat_ = std::make_shared<Staat>();
    int beantwoord_ = 0;
};

struct NepKnipBaas : KnipBaas {
    QStringList oproepen;
    void kies(Stuk s) override { oproepen << (s == Stuk::wijs ? "kies wijs" : "kies ander"); }
    void meld(const QString& tekst) override { oproepen << "meld " + tekst; }
    QList<QRect> boven; // Brimvel's windows on screen (global Qt coordinates)
    QList<QRect> verbergVoorOpname(const QRect& gebied) override {
        oproepen << "verberg";
        QList<QRect> weg;
        for (const QRect& r : boven)
            if (r.intersects(gebied)) weg << r;
        return weg;
    }
    void terugNaOpname() override { oproepen << "terug"; }
};

struct NepGreep : SchermGreep {
    bool mag = true;
    Foto foto{Uitkomst::ok, {}, {}, {}};
    QList<Foto> reeks; // pictures for the grabs to come, before `foto`
    QRect gevraagd;
    QStringList* oproepen = nullptr;
    bool magOpnemen() const override { return mag; }
    void rondreis() override {}
    Foto grijp(QScreen*, const QRect& gebied) override {
        if (oproepen) *oproepen << "grijp";
        gevraagd = gebied;
        return reeks.isEmpty() ? foto : reeks.takeFirst();
    }
};
