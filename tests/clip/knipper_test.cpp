#include "basis/log.h"
#include "basis/taal.h"
#include "clip/knipmaat.h"
#include "clip/knipper.h"
#include "nep.h"
#include "support/hulp.h"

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
        opties.wacht = 1ms;
        knipper = std::make_unique<Knipper>(baas, greep, opties);
    }
    static QList<QPointF> box(qreal x, qreal y, qreal b, qreal h) {
        return {{x, y}, {x + b, y}, {x + b, y + h}, {x, y + h}};
    }
    bool wachtOpEinde() {
        QSignalSpy klaar(knipper.get(), &Knipper::klaar);
        return klaar.count() > 0 || klaar.wait(5000);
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
    // Toolbar away before the grab and back after it.
    EXPECT_EQ(o.baas.oproepen, (QStringList{"kies wijs", "verberg", "grijp", "terug"}));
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
    EXPECT_EQ(o.greep.gevraagd, QRect(300, 300, 200, 100));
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
        EXPECT_EQ(o.baas.oproepen.last(), g.alert ? "terug" : nietGelukt);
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
