#include "platform/enkel.h"

#include "platform/kanaal.h"
#include "platform/luisteraar.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nobody sends more than a few words; a connection that does is not ours to serve.
constexpr qsizetype maxRegel = 256;

} // namespace

Enkel::Enkel(QString naam, QString bestand, QObject* ouder)
    : QObject(ouder), naam_(std::move(naam)), bestand_(std::move(bestand)) {}

bool Enkel::meldBijLopende(const QList<QByteArray>& regels) const {
    std::vector<std::string> lijst;
    for (const QByteArray& r : regels)
        lijst.push_back(r.toStdString());
    return Overdracht::meldBijLopende(QFile::encodeName(naam_).toStdString(), lijst,
                                      QFile::encodeName(bestand_).toStdString());
}

bool Enkel::luister(std::function<void(const QByteArray&)> ontvang) {
    ontvang_ = std::move(ontvang);
    delete luisteraar_;
    luisteraar_ = new Luisteraar(this);
    uitwijk_.clear();
    if (luisteraar_->luister(naam_, Luisteraar::Soort::abstract, [this](int fd) { neem(fd); })) {
        fout_.clear();
        return true;
    }
    fout_ = luisteraar_->fout();
    // Anyone may take an abstract name; one held by someone else must not keep this user's
    // launches from finding their Brimvel.
    if (!bestand_.isEmpty() &&
        Overdracht::houder(QFile::encodeName(naam_).toStdString()) == Overdracht::Houder::ander) {
        if (luisterOpBestand()) return true;
        fout_ = luisteraar_->fout();
    }
    delete luisteraar_;
    luisteraar_ = nullptr;
    return false;
}

bool Enkel::luisterOpBestand() {
    const QByteArray pad = QFile::encodeName(bestand_);
    // A file left by a Brimvel that crashed is removed; one a running Brimvel listens on is not, nor
    // anything that is not this user's socket.
    struct stat st {};
    if (::lstat(pad.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) {
        const auto adres = Overdracht::adres(pad.toStdString(), false);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool levend = s >= 0 && adres && ::connect(s, adres->sa(), adres->lengte) == 0;
        if (s >= 0) ::close(s);
        if (!levend) ::unlink(pad.constData());
    }
    if (!luisteraar_->luister(bestand_, Luisteraar::Soort::pad, [this](int fd) { neem(fd); })) return false;
    uitwijk_ = bestand_;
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
