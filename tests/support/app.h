#pragma once

// A whole Brimvel in the test process: its own controller, overlays, toolbar,
// hot keys and notices on the real X server, with fresh settings and log.
#include "app/gereedschap.h"
#include "basis/instellingen.h"
#include "basis/log.h"
#include "controls/balk.h"
#include "controls/balkknop.h"
#include "drawing/laag.h"
#include "support/x11.h"

#include <QFile>
#include <gtest/gtest.h>

struct AppX11 : ::testing::Test {
    std::unique_ptr<Gereedschap> app;

    void SetUp() override {
        Instellingen::wis(Instellingen::balkX);
        Instellingen::wis(Instellingen::balkY);
        QFile::remove(Log::pad());
        X11::xdotool({"mousemove", "100", "100"});
    }
    void TearDown() override {
        app.reset();
        Hulp::draai(100);
    }

    void start(QStringList argumenten = {"brimvel"}, Diensten diensten = {}) {
        app = std::make_unique<Gereedschap>(Schermen::lijst, argumenten, std::move(diensten));
        app->start();
        ASSERT_TRUE(app->balk());
        if (!app->verborgen()) {
            ASSERT_TRUE(X11::zichtbaar(app->balk()));
            for (Laag* l : app->lagen())
                ASSERT_TRUE(X11::zichtbaar(l));
        }
        Hulp::draai(100);
    }
    void herstart(QStringList argumenten = {"brimvel"}) {
        app.reset();
        Hulp::draai(100);
        start(argumenten);
    }

    BalkKnop* knop(const char* symbool) const { return app->balk()->findChild<BalkKnop*>(symbool); }
    qsizetype strepen() const { return app->lagen().first()->vlak()->strepen().size(); }
    bool alles(bool zichtbaar) const {
        if (app->balk()->isVisible() != zichtbaar) return false;
        for (Laag* l : app->lagen())
            if (l->isVisible() != zichtbaar) return false;
        return true;
    }
    bool wachtOp(Stuk stuk) const {
        return Hulp::wachtTot([&] { return app->gekozen() == stuk; });
    }
    // A stroke across the first screen, clear of the toolbar and the notice.
    static void teken() { X11::sleep({{300, 300}, {380, 330}, {460, 380}, {560, 420}}); }
    // With the pen chosen: one stroke, taken back with Control+Alt+Z and brought again with Y.
    void tekenTerugEnOpnieuw() {
        Hulp::draai(100);
        teken();
        ASSERT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));
        X11::toets("ctrl+alt+z");
        EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 0; }));
        X11::toets("ctrl+alt+y");
        EXPECT_TRUE(Hulp::wachtTot([&] { return strepen() == 1; }));
    }
    QString log() const {
        QFile f(Log::pad());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
