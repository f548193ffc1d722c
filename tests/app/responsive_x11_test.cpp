// The teacher keeps the toolbar while website requests wait: slow websites, large replies and
// identical requests at once.
#include "support/webhulp.h"

#include "controls/balk.h"
#include "controls/balkknop.h"
#include "site/brugscript.h"
#include "support/hapering.h"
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

TEST_F(Responsive, AToolbarClickWhileTheWebsiteIsSlow) {
    NepBaas baas;
    Balk balk(baas, Schermen::lijst(), {});
    balk.show();
    ASSERT_TRUE(X11::zichtbaar(&balk));
    BalkKnop* pen = nullptr;
    for (const auto& [stuk, knop] : balk.stukken())
        if (stuk == Stuk::pen) pen = knop;
    ASSERT_TRUE(pen);

    const Vraag traag = vraag("GET", "/proef/traag?ms=6000");
    ASSERT_TRUE(Hulp::wachtTot([&] { return proefsite.teller("/proef/traag") == 1; }, 5'000));
    X11::klik(X11::midden(pen));
    EXPECT_TRUE(draaiTot([&] { return baas.oproepen.contains("kies pen"); }, 3'000));
    EXPECT_FALSE(traag.klaar());
    const auto uit = traag.wacht();
    ASSERT_TRUE(uit && *uit);
    EXPECT_EQ((*uit)->status, 200);
}

// Brimvel's own work on a request never holds the event loop up for long, whatever the reply:
// only the main thread's working time counts, since on a shared machine it may wait for a
// processor.
TEST_F(Responsive, NoRequestHoldsUpTheEventLoop) {
    const QString grens = QString::number(Brugscript::grens);
    struct Geval {
        const char* naam;
        QStringList paden;
    };
    const Geval gevallen[] = {
        {"slow website", {"/proef/traag?ms=2000"}},
        {"two identical requests", {"/proef/traag?ms=2000", "/proef/traag?ms=2000"}},
        {"largest reply, small objects", {"/proef/groot?vorm=lijst&bytes=" + grens}},
        {"largest reply, streamed", {"/proef/groot?stroom=1&bytes=" + grens}},
        {"reply beyond the bound", {"/proef/groot?bytes=20971520"}},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        std::vector<Vraag> vragen;
        Hapering hapering;
        for (const QString& pad : g.paden)
            vragen.push_back(vraag("GET", pad));
        ASSERT_TRUE(draaiTot([&] {
            return std::all_of(vragen.begin(), vragen.end(), [](const Vraag& v) { return v.klaar(); });
        }));
        hapering.tik();
        EXPECT_LT(hapering.bezigMs(), 50) << "held up for " << hapering.langsteMs() << " ms";
    }
}
