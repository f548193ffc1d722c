#include "platform/enkel.h"

#include "platform/kanaal.h"
#include "platform/luisteraar.h"

#include <QFile>

#include <unistd.h>

namespace {

// Nobody sends more than a few words; a connection that does is not ours to serve.
constexpr qsizetype maxRegel = 256;

} // namespace

Enkel::Enkel(QString naam, QObject* ouder) : QObject(ouder), naam_(std::move(naam)) {}

bool Enkel::meldBijLopende(const QList<QByteArray>& regels) const {
    std::vector<std::string> lijst;
    for (const QByteArray& r : regels)
        lijst.push_back(r.toStdString());
    return Overdracht::meldBijLopende(QFile::encodeName(naam_).toStdString(), lijst);
}

bool Enkel::luister(std::function<void(const QByteArray&)> ontvang) {
    ontvang_ = std::move(ontvang);
    delete luisteraar_;
    luisteraar_ = new Luisteraar(this);
    if (!luisteraar_->luister(naam_, Luisteraar::Soort::abstract, [this](int fd) { neem(fd); })) {
        fout_ = luisteraar_->fout();
        delete luisteraar_;
        luisteraar_ = nullptr;
        return false;
    }
    fout_.clear();
    return true;
}

void Enkel::neem(int fd) {
    if (!Overdracht::vanDezeGebruiker(fd)) {
        ::close(fd);
        return;
    }
    auto* k = new Kanaal(fd, this);
    connect(k, &Kanaal::gelezen, this, [this, k] { lees(k); });
    connect(k, &Kanaal::gesloten, this, [this, k] {
        half_.remove(k);
        k->deleteLater();
    });
}

void Enkel::lees(Kanaal* k) {
    QByteArray buffer = half_.take(k) + k->leesAlles();
    QList<QByteArray> regels;
    qsizetype eind;
    while ((eind = buffer.indexOf('\n')) >= 0) {
        const QByteArray regel = buffer.left(eind).trimmed();
        buffer.remove(0, eind + 1);
        if (!regel.isEmpty()) regels.append(regel);
    }
    if (buffer.size() > maxRegel)
        k->breekAf();
    else
        half_.insert(k, buffer);
    // Last, since what a line sets off may well run the event loop.
    for (const QByteArray& regel : regels)
        if (ontvang_) ontvang_(regel);
}
