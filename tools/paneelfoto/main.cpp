// Photographs the send panel as the teacher sees it, for the documentation:
//
//   brimvel-paneelfoto <folder> [--taal nl|en|de|fr|es]
//
// writes <folder>/paneel-<state>-<language>.png for the states loading, not
// logged in, no class, no answer, ready with the question form open, sending
// (to a class with a long name), and a send refused for want of a login. Runs on an X
// display (for example the test Xvfb). The settings it writes go to a folder of
// its own, never to the user's.
#include "basis/instellingen.h"
#include "clip/knipbeeld.h"
#include "clip/paneel.h"
#include "clip/paneelvorm.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>

namespace {

// A website whose replies are fixed: one to a load and one to a send; without a reply it keeps
// the panel waiting.
class VasteSite : public Website {
public:
    std::optional<std::optional<Antwoord>> antwoord;
    std::optional<std::optional<Antwoord>> opSturen;
    QCoro::Task<std::optional<Antwoord>> api(QString method, QString, std::optional<QJsonObject>) override {
        const auto a = method == "POST" ? opSturen : antwoord;
        if (!a) co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return a.value_or(std::nullopt);
    }
    void inloggen(std::function<void()>) override {}
};

void draai(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// A clip as a teacher might make one: two fractions as pies, with ink.
QString clip() {
    QImage beeld(640, 360, QImage::Format_RGB32);
    beeld.fill(QColor(250, 250, 247));
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    const auto taart = [&](QPointF midden, int delen, int gekleurd, QColor kleur) {
        const QRectF r(midden.x() - 100, midden.y() - 100, 200, 200);
        for (int i = 0; i < delen; ++i) {
            QPainterPath stuk(midden);
            stuk.arcTo(r, 90 - i * 360.0 / delen, -360.0 / delen);
            stuk.closeSubpath();
            p.fillPath(stuk, i < gekleurd ? kleur : QColor(230, 230, 230));
            p.strokePath(stuk, QPen(Qt::white, 3));
        }
    };
    taart({170, 170}, 4, 3, QColor(27, 95, 217));
    taart({470, 170}, 3, 2, QColor(12, 138, 87));
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(23, 44, 73));
    p.drawText(QRectF(70, 290, 200, 50), Qt::AlignCenter, "3/4");
    p.drawText(QRectF(370, 290, 200, 50), Qt::AlignCenter, "2/3");
    p.setPen(QPen(QColor(214, 58, 111), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath inkt(QPointF(300, 150));
    inkt.cubicTo(QPointF(315, 165), QPointF(330, 180), QPointF(300, 200));
    p.drawPath(inkt);
    p.drawText(QRectF(290, 200, 60, 60), Qt::AlignCenter, "?");
    p.end();
    return Knipbeeld::maak(beeld, QRectF(0, 0, 640, 360), std::nullopt)->tekst;
}

} // namespace

int main(int argc, char** argv) {
    const char* map = nullptr;
    QByteArray taal = "nl";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--taal") && i + 1 < argc)
            taal = argv[++i];
        else
            map = argv[i];
    }
    if (!map) {
        std::fprintf(stderr, "usage: brimvel-paneelfoto <folder> [--taal nl|en|de|fr|es]\n");
        return 2;
    }

    // Before the application exists: Qt reads it at start-up.
    QTemporaryDir thuis;
    qputenv("XDG_CONFIG_HOME", thuis.path().toUtf8());

    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brimvel");
    QApplication::setApplicationName("Brimvel");
    QApplication::setQuitOnLastWindowClosed(false);
    Instellingen::zet(Instellingen::taal, QString::fromUtf8(taal));

    const QJsonArray klassen{QJsonObject{{"id", "k1"}, {"naam", "Groep 7"}},
                             QJsonObject{{"id", "k2"}, {"naam", "Groep 8"}}};
    QJsonArray lang = klassen;
    lang.append(QJsonObject{{"id", "k3"},
                            {"naam", "Groep 8b, de klas van juf Anna en meester Ruud, met een naam die veel "
                                     "langer is dan er in het paneel past"}});
    const auto ingelogd = [](const QJsonArray& k) {
        return std::optional<Website::Antwoord>(Website::Antwoord{
            true, 200,
            QJsonObject{{"ingelogd", true}, {"klassen", k}, {"open", QJsonObject{{"klasId", "k3"}}}}});
    };
    struct Stand {
        const char* naam;
        std::optional<std::optional<Website::Antwoord>> antwoord;
        std::optional<std::optional<Website::Antwoord>> opSturen = {};
    };
    const Stand standen[] = {
        {"laden", std::nullopt},
        {"uit",
         std::optional<Website::Antwoord>(Website::Antwoord{true, 200, QJsonObject{{"ingelogd", false}}})},
        {"geenklas", std::optional<Website::Antwoord>(Website::Antwoord{
                         true, 200, QJsonObject{{"ingelogd", true}, {"klassen", QJsonArray{}}}})},
        {"klaar",
         std::optional<Website::Antwoord>(Website::Antwoord{
             true, 200,
             QJsonObject{
                 {"ingelogd", true}, {"klassen", klassen}, {"open", QJsonObject{{"klasId", "k2"}}}}})},
        {"geenantwoord", std::optional<Website::Antwoord>()},
        {"sturen", ingelogd(lang)},
        {"inloggen", ingelogd(lang), std::optional<Website::Antwoord>(Website::Antwoord{false, 401, {}})},
    };
    const QString beeld = clip();
    for (const Stand& s : standen) {
        VasteSite site;
        site.antwoord = s.antwoord;
        site.opSturen = s.opSturen;
        Paneel::zetOmgeving({&site, {}, {}});
        Paneel::toon(beeld);
        PaneelVenster* v = Paneel::venster();
        draai(300);
        if (QString(s.naam) == "klaar") {
            PaneelModel* m = v->model();
            m->zetAanwijzing(taal == "nl" ? "Welke is groter?" : "Which one is larger?");
            m->zetVraagOpen(true);
            m->zetVraagSoort("abcd");
            m->zetAntwoord("A");
            draai(300);
        }
        if (QString(s.naam) == "sturen" || QString(s.naam) == "inloggen") {
            v->model()->zetAanwijzing(taal == "nl" ? "Welke is groter?" : "Which one is larger?");
            v->model()->stuur(PaneelModel::Soort::wisbord, {});
            draai(300);
        }
        const QString pad = QString("%1/paneel-%2-%3.png").arg(QString::fromLocal8Bit(map), s.naam, taal);
        const QPixmap foto = v->grab();
        if (!foto.save(pad, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pad));
            return 1;
        }
        std::printf("%s: %dx%d pixels\n", qPrintable(pad), foto.width(), foto.height());
        v->close();
        draai(100);
    }
    Paneel::zetOmgeving({});
    return 0;
}
