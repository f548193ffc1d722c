// The send panel as the window manager and task bars see it.
#include "basis/instellingen.h"
#include "clip/paneel.h"
#include "nep.h"
#include "support/bureaublad.h"
#include "support/hulp.h"

#include <gtest/gtest.h>

TEST(SendPanelX11, StaysOutOfTaskBarsAndPagersAndCannotBeMinimised) {
    Instellingen::zet(Instellingen::taal, "nl");
    NepWebsite web;
    Paneel::zetOmgeving({&web, {}, {}});
    // Built at once, and built ahead of time (its window made long before it is mapped).
    for (const bool vooraf : {false, true}) {
        SCOPED_TRACE(vooraf ? "built ahead" : "built at once");
        if (vooraf) {
            Paneel::bereidVoor();
            Hulp::draai(100);
        }
        Paneel::toon("data:image/jpeg;base64,nee");
        PaneelVenster* v = Paneel::venster();
        ASSERT_TRUE(Hulp::wachtTot([v] { return v->isVisible(); }));
        const quint32 id = quint32(v->winId());
        const QString staat = Bureaublad::xprop(id, "_NET_WM_STATE");
        for (const char* s :
             {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
            EXPECT_TRUE(staat.contains(s)) << s << " in " << staat.toStdString();
        // The Motif hints a window manager reads for its buttons and actions: no minimise.
        const QString motif = Bureaublad::xprop(id, "_MOTIF_WM_HINTS");
        const QStringList velden = motif.split(", ");
        ASSERT_GE(velden.size(), 3) << motif.toStdString();
        constexpr uint minimaliseer = 1u << 3;
        EXPECT_FALSE(velden[1].toUInt(nullptr, 0) & minimaliseer) << motif.toStdString();
        v->close();
        web.antwoord(std::nullopt);
    }
    Paneel::zetOmgeving({});
    web.antwoord(std::nullopt);
    Hulp::draai(20);
}
