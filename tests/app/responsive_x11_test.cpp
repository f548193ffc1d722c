// The teacher keeps the toolbar while website requests wait: slow websites, large replies and
// identical requests at once.
#include "support/webhulp.h"

#include "controls/balk.h"
#include "controls/balkknop.h"
#include "site/brugscript.h"
#include "support/nepbaas.h"
#include "support/x11.h"

using namespace webhulp;

namespace {

class Responsive : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        // The hidden page is there, so only the requests themselves are measured.
        ASSERT_TRUE(vraag("GET", "/proef/leeg").wacht().value_or(std::nullopt));
    }
};

} // namespace

namespace {

BalkKnop* knopVoor(Balk& balk, Stuk gezocht) {
    for (const auto& [stuk, knop] : balk.stukken())
        if (stuk == gezocht) return knop;
    return nullptr;
}

} // namespace

TEST_F(Responsive, AToolbarClickWhileTheWebsiteIsSlow) {
    NepBaas baas;
    Balk balk(baas, Schermen::lijst(), {});
    balk.show();
    ASSERT_TRUE(X11::zichtbaar(&balk));
    BalkKnop* pen = knopVoor(balk, Stuk::pen);
    ASSERT_TRUE(pen);

    const Vraag traag = vraag("GET", "/proef/traag?ms=6000");
    ASSERT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/traag") == 1; }));
    X11::klik(X11::midden(pen));
    EXPECT_TRUE(draaiTot([&] { return baas.oproepen.contains("kies pen"); }, 3'000));
    EXPECT_FALSE(traag.klaar());
    const auto uit = traag.wacht();
    ASSERT_TRUE(uit && *uit);
    EXPECT_EQ((*uit)->status, 200);
}

// Whatever the reply (slow, doubled, as large as allowed, beyond the bound), a click on the
// toolbar made while the request runs is handled, and the request ends with its proper outcome.
// How long the event loop is held up is a figure, not a condition: bench/brug_bench measures it.
TEST_F(Responsive, EveryKindOfRequestLeavesTheToolbarUsable) {
    NepBaas baas;
    Balk balk(baas, Schermen::lijst(), {});
    balk.show();
    ASSERT_TRUE(X11::zichtbaar(&balk));
    BalkKnop* pen = knopVoor(balk, Stuk::pen);
    ASSERT_TRUE(pen);

    const QString grens = QString::number(Brugscript::grens);
    struct Geval {
        const char* naam;
        QStringList paden;
        bool metData; // the reply's body reaches Brimvel
    };
    const Geval gevallen[] = {
        {"slow website", {"/proef/traag?ms=2000"}, true},
        {"two identical requests", {"/proef/traag?ms=2000", "/proef/traag?ms=2000"}, true},
        {"largest reply, small objects", {"/proef/groot?vorm=lijst&bytes=" + grens}, true},
        {"largest reply, streamed", {"/proef/groot?stroom=1&bytes=" + grens}, true},
        {"reply beyond the bound", {"/proef/groot?bytes=20971520"}, false},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        baas.oproepen.clear();
        std::vector<Vraag> vragen;
        for (const QString& pad : g.paden)
            vragen.push_back(vraag("GET", pad));
        X11::klik(X11::midden(pen));
        EXPECT_TRUE(draaiTot([&] { return baas.oproepen.contains("kies pen"); }));
        for (const Vraag& v : vragen) {
            const auto uit = v.wacht();
            ASSERT_TRUE(uit.has_value()) << "the request did not end";
            if (g.metData) {
                ASSERT_TRUE(*uit);
                EXPECT_EQ((*uit)->status, 200);
                EXPECT_TRUE((*uit)->data);
            } else {
                EXPECT_FALSE(*uit && (*uit)->data) << "a reply beyond the bound reached Brimvel";
            }
        }
    }
}
