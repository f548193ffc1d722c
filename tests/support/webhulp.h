#pragma once

#include "basis/instellingen.h"
#include "basis/log.h"
#include "platform/mappen.h"
#include "site/websessie.h"
#include "support/hulp.h"
#include "support/proefsite.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QWebEnginePage>
#include <functional>
#include <memory>

namespace webhulp {

// A task started now whose result the test collects later.
template <typename T> struct Lopend {
    std::shared_ptr<std::optional<T>> uitkomst = std::make_shared<std::optional<T>>();

    explicit Lopend(QCoro::Task<T> taak) {
        [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> uit) -> QCoro::Task<> {
            uit->emplace(co_await t);
        }(std::move(taak), uitkomst);
    }
    bool klaar() const { return uitkomst->has_value(); }
    // Runs the event loop until the task is done; nothing when it did not finish in time.
    std::optional<T> wacht(int ms = 30'000) const {
        Hulp::wachtTot([this] { return klaar(); }, ms);
        return *uitkomst;
    }
};

using Vraag = Lopend<std::optional<Antwoord>>;

// Runs the event loop itself, with no pauses of the test's own, until `klaar` holds or `ms`
// passed; for measuring how long the event loop is held up.
inline bool draaiTot(const std::function<bool()>& klaar, int ms = 30'000) {
    QEventLoop lus;
    QTimer kijk;
    QObject::connect(&kijk, &QTimer::timeout, &lus, [&] {
        if (klaar()) lus.quit();
    });
    QTimer::singleShot(ms, &lus, &QEventLoop::quit);
    kijk.start(1);
    if (!klaar()) lus.exec();
    return klaar();
}

// Runs a script in the page's own world and waits for its value.
inline QVariant js(QWebEnginePage* pagina, const QString& script, int ms = 10'000) {
    auto uit = std::make_shared<std::optional<QVariant>>();
    pagina->runJavaScript(script, [uit](const QVariant& v) { uit->emplace(v); });
    Hulp::wachtTot([&] { return uit->has_value(); }, ms);
    return uit->value_or(QVariant());
}

inline QString logTekst() {
    QFile f(Log::pad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A stand-in website, the "site" setting pointing at it, and a website session of the test's own with its
// own profile folder; notices are collected instead of shown.
class SiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Instellingen::zet(Instellingen::taal, "nl");
        ASSERT_TRUE(proefsite.draait());
        Instellingen::zet(Instellingen::site, proefsite.origin());
        site = maakSite();
    }
    void TearDown() override {
        site.reset();
        Instellingen::wis(Instellingen::site);
    }
    std::unique_ptr<Websessie> maakSite(std::chrono::milliseconds laadTijd = std::chrono::seconds(60),
                                        std::chrono::milliseconds vraagTijd = std::chrono::seconds(20)) {
        Websessie::Opties opties;
        opties.melder = [this](const QString& tekst) { meldingen << tekst; };
        // A fresh folder under the run's own home: the engine may still write to the last one
        // for a moment after its profile is gone.
        static int nummer = 0;
        opties.opslag = Mappen::data() + "/web-" + QString::number(++nummer);
        opties.laadTijd = laadTijd;
        opties.vraagTijd = vraagTijd;
        return std::make_unique<Websessie>(std::move(opties));
    }
    Vraag vraag(const QString& method, const QString& pad, std::optional<QJsonObject> body = std::nullopt) {
        return Vraag(site->api(method, pad, std::move(body)));
    }

    ProefsiteProces proefsite;
    QStringList meldingen;
    std::unique_ptr<Websessie> site;
};

} // namespace webhulp
