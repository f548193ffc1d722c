#include "basis/log.h"
#include "basis/taal.h"
#include "clip/knipmaat.h"
#include "clip/knipper.h"
#include "nep.h"
#include "support/hulp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QString logTekst() {
    QFile f(Log::pad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A screen of 400 × 300 points at scale 2, the primary one; its picture has a
// red left half and a blue right half.
struct Opstelling {
    NepKnipBaas baas;
    NepGreep greep;
    QStringList getoond;
    int toestemmingen = 0;
    Scherm scherm;
    std::unique_ptr<Knipper> knipper;

    Opstelling() {
        greep.oproepen = &baas.oproepen;
        QImage beeld(800, 600, QImage::Format_RGB32);
        beeld.fill(Qt::blue);
        QPainter(&beeld).fillRect(0, 0, 400, 600, Qt::red);
        greep.foto.beeld = beeld;
        scherm.frame = {0, 0, 400, 300};
        scherm.schaal = 2;
        Knipper::Opties opties;
        opties.toon = [this](const QString& b) { getoond << b; };
        opties.vraagToestemming = [this] { ++toestemmingen; };
        opties.pogingen = 2;
        opties.tussen = 1ms;
        opties.minstens = 0ms;
        maakKnipper(opties);
    }
    // The picture may be ready before `knip` returns: counted from the start.
    void maakKnipper(const Knipper::Opties& opties) {
        knipper = std::make_unique<Knipper>(baas, greep, opties);
        QObject::connect(knipper.get(), &Knipper::klaar, [this] { ++klaar; });
    }
    int klaar = 0;
    static QList<QPointF> box(qreal x, qreal y, qreal b, qreal h) {
        return {{x, y}, {x + b, y}, {x + b, y + h}, {x, y + h}};
    }
    bool wachtOpEinde() {
        return Hulp::wachtTot([this] { return klaar > 0; }, 5000);
    }
};

QImage plaatje(const QString& beeld) {
    return QImage::fromData(*Knipmaat::jpegVan(beeld), "JPEG");
}

} // namespace

TEST(Knipper, ChoosesTheScreenByNameElseTheFirst) {
    EXPECT_EQ(Knipper::kiesScherm({"DP-1", "HDMI-1"}, "HDMI-1"), 1);
    EXPECT_EQ(Knipper::kiesScherm({"DP-1", "HDMI-1"}, "VGA-1"), 0);
    EXPECT_EQ(Knipper::kiesScherm({}, "DP-1"), -1);
}

TEST(Knipper, SelectionsThatAreNotCaptured) {
    {
        Opstelling o; // nothing at all for an empty outline
        o.knipper->knip({}, false, o.scherm);
        EXPECT_TRUE(o.baas.oproepen.isEmpty());
    }
    {
        Opstelling o; // too narrow: back to pointing, nothing else
        o.knipper->knip(Opstelling::box(10, 10, 15, 200), false, o.scherm);
        Hulp::draai(50);
        EXPECT_EQ(o.baas.oproepen, QStringList{"kies wijs"});
        EXPECT_TRUE(o.getoond.isEmpty());
        EXPECT_EQ(o.toestemmingen, 0);
    }
    {
        Opstelling o; // no permission: the alert, and the selection is dropped
        o.greep.mag = false;
        o.knipper->knip(Opstelling::box(10, 10, 100, 100), false, o.scherm);
        Hulp::draai(50);
        EXPECT_EQ(o.baas.oproepen, QStringList{"kies wijs"});
        EXPECT_EQ(o.toestemmingen, 1);
        EXPECT_TRUE(o.getoond.isEmpty());
    }
}

TEST(Knipper, BoxOfExactlySixteenPointsIsCapturedWithoutTheToolbar) {
    Opstelling o;
    // y up: a box at the bottom left corner lands at the bottom left of the picture.
    o.knipper->knip(Opstelling::box(0, 0, 16, 16), false, o.scherm);
    ASSERT_TRUE(o.wachtOpEinde());
    ASSERT_EQ(o.getoond.size(), 1);
    // Grabbed before anything is taken away or the tool changes back to
    // pointing (that change waits on the X server); this picture never shows
    // the box's edge, so it is taken again as often as allowed and then used.
    EXPECT_EQ(o.baas.oproepen, (QStringList{"grijp", "kies wijs", "verberg", "grijp", "grijp", "terug"}));
    const QImage beeld = plaatje(o.getoond.first());
    EXPECT_EQ(beeld.size(), QSize(32, 32));
    EXPECT_GT(qRed(beeld.pixel(16, 16)), 200);
    EXPECT_LT(qBlue(beeld.pixel(16, 16)), 60);
}

TEST(Knipper, BoxAcrossBothHalvesCutsTheRightPixels) {
    Opstelling o;
    // From x 150 to 250 points: pixels 300 to 500, the middle of the picture.
    o.knipper->knip(Opstelling::box(150, 100, 100, 50), false, o.scherm);
    ASSERT_TRUE(o.wachtOpEinde());
    ASSERT_EQ(o.getoond.size(), 1);
    const QImage beeld = plaatje(o.getoond.first());
    ASSERT_EQ(beeld.size(), QSize(200, 100));
    EXPECT_GT(qRed(beeld.pixel(40, 50)), 200);
    EXPECT_GT(qBlue(beeld.pixel(160, 50)), 200);
    // With the box's edge around it (6 pixels at scale 2, and one more).
    EXPECT_EQ(o.greep.gevraagd, QRect(293, 293, 214, 114));
}

// A grab that returns only the part asked for says where that part lies.
TEST(Knipper, PartialGrabIsCutAtItsOwnOrigin) {
    Opstelling o;
    QImage deel(210, 110, QImage::Format_RGB32);
    deel.fill(Qt::blue);
    QPainter(&deel).fillRect(0, 0, 105, 110, Qt::red); // screen pixels 295 to 400 are red
    o.greep.foto = {SchermGreep::Uitkomst::ok, deel, {}, {295, 295}};
    o.knipper->knip(Opstelling::box(150, 100, 100, 50), false, o.scherm);
    ASSERT_TRUE(o.wachtOpEinde());
    ASSERT_EQ(o.getoond.size(), 1);
    const QImage beeld = plaatje(o.getoond.first());
    ASSERT_EQ(beeld.size(), QSize(200, 100));
    EXPECT_GT(qRed(beeld.pixel(90, 50)), 200);
    EXPECT_GT(qBlue(beeld.pixel(110, 50)), 200);
}

TEST(Knipper, FailuresAreLoggedAndShownAsANotice) {
    const QString nietGelukt = "meld " + Taal::t("nietGelukt");
    struct Geval {
        const char* wat;
        std::function<void(Opstelling&)> zet;
        QString logDeel;
        bool alert;
    };
    const Geval gevallen[] = {
        {"the grab fails",
         [](Opstelling& o) {
             o.greep.foto = {SchermGreep::Uitkomst::mislukt, {}, "kapot", {}};
         },
         "Knippen mislukt: kapot", false},
        {"the cut lies outside the picture",
         [](Opstelling& o) {
             o.scherm.frame = {0, 0, 4000, 300};
         },
         "Knippen mislukt: de uitsnede is leeg (fout 2)", false},
        {"the session refuses the grab",
         [](Opstelling& o) {
             o.greep.foto = {SchermGreep::Uitkomst::geweigerd, {}, "alleen zwart", {}};
         },
         "Knippen mislukt: alleen zwart", true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        Opstelling o;
        g.zet(o);
        QFile::remove(Log::pad());
        const QList<QPointF> vorm = QString(g.wat).contains("outside") ? Opstelling::box(3000, 10, 100, 100)
                                                                       : Opstelling::box(10, 10, 100, 100);
        o.knipper->knip(vorm, false, o.scherm);
        ASSERT_TRUE(o.wachtOpEinde());
        EXPECT_TRUE(o.getoond.isEmpty());
        EXPECT_TRUE(logTekst().contains(g.logDeel)) << logTekst().toStdString();
        EXPECT_EQ(o.toestemmingen, g.alert ? 1 : 0);
        EXPECT_EQ(o.baas.oproepen.contains(nietGelukt), !g.alert);
        if (!g.alert) EXPECT_EQ(o.baas.oproepen.last(), nietGelukt);
        // Whatever was taken off the screen is back.
        EXPECT_EQ(o.baas.oproepen.count("verberg"), o.baas.oproepen.count("terug"));
    }
}

TEST(Knipper, LassoLeavesTheOutsideWhite) {
    Opstelling o;
    // A triangle over the red half: its top corners are outside.
    o.knipper->knip({{20, 20}, {180, 20}, {100, 180}}, true, o.scherm);
    ASSERT_TRUE(o.wachtOpEinde());
    ASSERT_EQ(o.getoond.size(), 1);
    const QImage beeld = plaatje(o.getoond.first());
    ASSERT_EQ(beeld.size(), QSize(320, 320));
    EXPECT_GT(qGray(beeld.pixel(5, 5)), 245);    // top left: white
    EXPECT_GT(qGray(beeld.pixel(314, 5)), 245);  // top right: white
    EXPECT_GT(qRed(beeld.pixel(160, 250)), 200); // inside: red
    EXPECT_LT(qGreen(beeld.pixel(160, 250)), 60);
}

// The screen may still show an older look of the drag, or Brimvel's toolbar
// after it was taken away: the picture counts only once the released box's
// edge shows around it and the toolbar is gone from it.
TEST(Knipper, TheGrabIsTakenAgainUntilTheScreenShowsTheReleasedBoxWithoutTheToolbar) {
    // The box of 150,100 to 250,150 points covers pixels 300,300 to 500,400.
    const QRect gebied(300, 300, 200, 100);
    const QColor navy(23, 44, 73), balkKleur(60, 60, 60), rand(224, 72, 15);
    QImage schoon(800, 600, QImage::Format_RGB32);
    schoon.fill(Qt::blue);
    {
        QPainter p(&schoon);
        p.fillRect(0, 0, 400, 600, Qt::red);
        p.fillRect(gebied.adjusted(-6, -6, 6, 6), rand); // the edge, six pixels wide
        p.fillRect(gebied, Qt::red);
        p.fillRect(gebied.adjusted(100, 0, 0, 0), Qt::blue);
    }
    QImage oud = schoon; // the drag one move earlier: dim and edge within today's box
    {
        QPainter p(&oud);
        p.fillRect(gebied.adjusted(-6, -6, 6, 6), navy);
        p.fillRect(gebied.adjusted(0, 0, -40, -30).adjusted(-6, -6, 6, 6), rand);
        p.fillRect(gebied.adjusted(0, 0, -40, -30), Qt::red);
    }
    QImage balk = schoon; // the toolbar over the area: pixels 340,330 to 440,370
    QPainter(&balk).fillRect(340, 330, 100, 40, balkKleur);
    const auto foto = [](const QImage& b) { return SchermGreep::Foto{SchermGreep::Uitkomst::ok, b, {}, {}}; };

    struct Geval {
        const char* wat;
        QList<QImage> reeks; // the last one stays
        QList<QRect> boven;  // Brimvel's windows, global points
        int grepen;
        bool getoond;
        std::chrono::milliseconds minstens = 0ms;
    };
    const QRect balkPunten(170, 165, 50, 20);
    const Geval gevallen[] = {
        {"the screen catches up with the drag", {oud, oud, schoon}, {}, 3, true},
        {"the toolbar goes from the area", {balk, balk, balk, schoon}, {balkPunten}, 4, true},
        {"the toolbar elsewhere stays", {schoon}, {QRect(10, 10, 50, 20)}, 1, true},
        {"the toolbar never goes", {balk}, {balkPunten}, 1 + 5, false},
        // Quick grabs do not use up the wait for a late compositor: it goes
        // on for the time asked, past the count.
        {"the toolbar goes after more tries than the count",
         {balk, balk, balk, balk, balk, balk, balk, balk, schoon},
         {balkPunten},
         9,
         true,
         10s},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        Opstelling o;
        Knipper::Opties opties;
        opties.toon = [&](const QString& b) { o.getoond << b; };
        opties.pogingen = 5;
        opties.tussen = 1ms;
        opties.minstens = g.minstens;
        o.maakKnipper(opties);
        o.baas.boven = g.boven;
        for (const QImage& b : g.reeks)
            o.greep.reeks << foto(b);
        o.greep.foto = o.greep.reeks.takeLast();
        QFile::remove(Log::pad());
        o.knipper->knip(Opstelling::box(150, 100, 100, 50), false, o.scherm);
        ASSERT_TRUE(o.wachtOpEinde());
        EXPECT_EQ(o.baas.oproepen.count("grijp"), g.grepen);
        EXPECT_EQ(o.baas.oproepen.last(), g.getoond ? "terug" : "meld " + Taal::t("nietGelukt"));
        ASSERT_EQ(o.getoond.size(), g.getoond ? 1 : 0);
        if (!g.getoond) {
            EXPECT_TRUE(logTekst().contains("Knippen mislukt: de knoppenbalk bleef in beeld"));
            continue;
        }
        // Only the two halves: no dim, no edge, no toolbar.
        const QImage beeld = plaatje(o.getoond.first());
        ASSERT_EQ(beeld.size(), QSize(200, 100));
        for (int y = 4; y < 96; y += 6)
            for (int x = 4; x < 196; x += 6) {
                if (std::abs(x - 100) < 6) continue;
                const QColor c = beeld.pixelColor(x, y);
                const bool links = x < 100;
                EXPECT_TRUE((links ? c.red() : c.blue()) > 200 && (links ? c.blue() : c.red()) < 60 &&
                            c.green() < 60)
                    << x << "," << y << " " << c.name().toStdString();
            }
    }
}

// A compositor late by more than a few hundred milliseconds (a busy machine)
// shows the toolbar taken away only then: the clip waits for it rather than
// failing, however quickly the grabs themselves come back.
TEST(Knipper, ALateCompositorStillGivesTheClipWithoutTheToolbar) {
    const QRect gebied(300, 300, 200, 100); // the box of 150,100 to 250,150 points
    QImage schoon(800, 600, QImage::Format_RGB32);
    schoon.fill(Qt::blue);
    {
        QPainter p(&schoon);
        p.fillRect(0, 0, 400, 600, Qt::red);
        p.fillRect(gebied.adjusted(-6, -6, 6, 6), QColor(224, 72, 15)); // the released box's edge
        p.fillRect(gebied, Qt::red);
        p.fillRect(gebied.adjusted(100, 0, 0, 0), Qt::blue);
    }
    QImage balk = schoon;
    QPainter(&balk).fillRect(340, 330, 100, 40, QColor(60, 60, 60));

    // Shows the toolbar until 800 ms after the first grab, at once for every grab before.
    struct LateGreep : NepGreep {
        QElapsedTimer klok;
        QImage voor, na;
        Foto grijp(QScreen* s, const QRect& gebied) override {
            NepGreep::grijp(s, gebied);
            if (!klok.isValid()) klok.start();
            return {Uitkomst::ok, klok.elapsed() < 800 ? voor : na, {}, {}};
        }
    };
    Opstelling o;
    LateGreep greep;
    greep.oproepen = &o.baas.oproepen;
    greep.voor = balk;
    greep.na = schoon;
    Knipper::Opties opties; // the real patience
    opties.toon = [&](const QString& b) { o.getoond << b; };
    o.knipper = std::make_unique<Knipper>(o.baas, greep, opties);
    QObject::connect(o.knipper.get(), &Knipper::klaar, [&o] { ++o.klaar; });
    o.baas.boven = {QRect(170, 165, 50, 20)};
    QFile::remove(Log::pad());

    o.knipper->knip(Opstelling::box(150, 100, 100, 50), false, o.scherm);
    ASSERT_TRUE(o.wachtOpEinde());
    ASSERT_EQ(o.getoond.size(), 1) << logTekst().toStdString();
    EXPECT_EQ(o.baas.oproepen.last(), "terug");
    const QImage beeld = plaatje(o.getoond.first());
    ASSERT_EQ(beeld.size(), QSize(200, 100));
    const QColor midden = beeld.pixelColor(90, 50); // where the toolbar lay
    EXPECT_TRUE(midden.red() > 200 && midden.green() < 60 && midden.blue() < 60)
        << midden.name().toStdString();
}

// A freehand outline that runs off the screen: the picture ends at the
// screen's edge, and the outline is placed on that same part, so nothing
// inside it comes out white.
TEST(Knipper, LassoPastTheScreensEdgeKeepsItsInside) {
    Opstelling o;
    // A diamond from x 300 to 500 points on a screen 400 points wide.
    o.knipper->knip({{300, 150}, {400, 250}, {500, 150}, {400, 50}}, true, o.scherm);
    ASSERT_TRUE(o.wachtOpEinde());
    ASSERT_EQ(o.getoond.size(), 1);
    const QImage beeld = plaatje(o.getoond.first());
    ASSERT_EQ(beeld.size(), QSize(200, 400)); // 100 x 200 points of this screen at scale 2
    // Along the middle row the diamond covers the whole width that is on this screen.
    for (int x = 20; x < 196; x += 8)
        EXPECT_GT(qBlue(beeld.pixel(x, 200)), 200) << x;
    EXPECT_GT(qGray(beeld.pixel(10, 10)), 245); // outside the outline: white
}
