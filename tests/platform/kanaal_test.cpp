// Brimvel's local sockets without Qt Network: one connection (Kanaal) and the name it is reached
// by (Luisteraar).
#include "platform/kanaal.h"
#include "platform/luisteraar.h"
#include "platform/overdracht.h"
#include "support/hulp.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::atomic<int> pijpen{0};

// A connected pair: the first end for the Kanaal, the second for the test to play the peer.
std::pair<int, int> paar() {
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return {-1, -1};
    return {fds[0], fds[1]};
}

// Bytes no shift, repeat or loss can leave equal.
QByteArray willekeur(qsizetype n, quint32 zaad) {
    QRandomGenerator g(zaad);
    QByteArray uit(n, Qt::Uninitialized);
    for (char& c : uit)
        c = char(g.generate());
    return uit;
}

// Where two byte strings first differ, for a readable failure of several megabytes.
qsizetype eersteVerschil(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? -1 : n;
}

// Takes what the peer's end holds, 64 KB at most: a peer that reads slowly. False when it held
// nothing.
bool leesWat(int fd, QByteArray& naar) {
    char buffer[64 * 1024];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) naar.append(buffer, n);
    return n > 0;
}

QString naam() {
    return "brimvel-proef-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A broken pipe must show up as a closed connection, never as the signal that ends Brimvel.
class Verbinding : public ::testing::Test {
protected:
    void SetUp() override {
        pijpen = 0;
        struct sigaction tel {};
        tel.sa_handler = [](int) { ++pijpen; };
        sigemptyset(&tel.sa_mask);
        ASSERT_EQ(::sigaction(SIGPIPE, &tel, &oud_), 0);
    }
    void TearDown() override {
        EXPECT_EQ(pijpen, 0) << "SIGPIPE raised";
        ::sigaction(SIGPIPE, &oud_, nullptr);
    }

private:
    struct sigaction oud_ {};
};

} // namespace

TEST_F(Verbinding, WritesLargerThanTheSocketBufferArriveWholeAndInOrderWhileThePeerReadsSlowly) {
    const auto [eigen, ander] = paar();
    ASSERT_GE(eigen, 0);
    Kanaal k(eigen);
    EXPECT_TRUE(::fcntl(eigen, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(::fcntl(eigen, F_GETFD) & FD_CLOEXEC);

    QByteArray verwacht;
    const std::pair<qsizetype, quint32> stukken[] = {{3'000'000, 1}, {17, 2}, {5'000'000, 3}, {1, 4}};
    for (const auto& [grootte, zaad] : stukken) {
        const QByteArray stuk = willekeur(grootte, zaad);
        verwacht += stuk;
        ASSERT_TRUE(k.schrijf(stuk));
    }
    // The call returned with most of it still waiting rather than blocking until the peer read it.
    EXPECT_GT(k.wachtend(), 0);

    QByteArray ontvangen;
    EXPECT_TRUE(Hulp::wachtTot(
        [&] {
            // Nothing left on either side: whatever went missing is not coming.
            return (!leesWat(ander, ontvangen) && k.wachtend() == 0) || ontvangen.size() >= verwacht.size();
        },
        120'000));
    EXPECT_EQ(eersteVerschil(ontvangen, verwacht), -1) << ontvangen.size() << " of " << verwacht.size();
    EXPECT_EQ(k.wachtend(), 0);
    EXPECT_TRUE(k.open());
    ::close(ander);
}

namespace {

// How a connection comes to its end.
enum class Einde {
    peerSluitStil,      // the peer sends its last words and closes
    peerSluitTijdens,   // the peer closes while a large write waits
    peerWegVoorSchrijf, // the peer is gone when the owner writes: the write itself fails
    breekAf,            // the owner ends it
};

struct EindGeval {
    const char* naam;
    Einde einde;
};

void PrintTo(const EindGeval& geval, std::ostream* uit) {
    *uit << geval.naam;
}

class VerbindingEinde : public Verbinding, public ::testing::WithParamInterface<EindGeval> {};

} // namespace

// However it ends, the owner hears it once, from the event loop rather than from inside its own
// call, and may drop the Kanaal right there.
TEST_P(VerbindingEinde, EndsOnceFromTheEventLoop) {
    const Einde einde = GetParam().einde;
    auto [eigen, ander] = paar();
    ASSERT_GE(eigen, 0);
    QPointer<Kanaal> k = new Kanaal(eigen);
    bool inOproep = false; // within a call of the owner
    int gesloten = 0;
    QByteArray gelezen;
    QObject::connect(k, &Kanaal::gelezen, [&] { gelezen += k->leesAlles(); });
    QObject::connect(k, &Kanaal::gesloten, [&] {
        EXPECT_FALSE(inOproep);
        ++gesloten;
        k->deleteLater();
    });

    inOproep = true;
    switch (einde) {
    case Einde::peerSluitStil:
        ASSERT_EQ(::send(ander, "tot ziens", 9, 0), 9);
        ::close(std::exchange(ander, -1));
        break;
    case Einde::peerSluitTijdens:
        ASSERT_TRUE(k->schrijf(willekeur(4'000'000, 5)));
        ASSERT_GT(k->wachtend(), 0);
        ::close(std::exchange(ander, -1));
        break;
    case Einde::peerWegVoorSchrijf:
        ::close(std::exchange(ander, -1));
        EXPECT_FALSE(k->schrijf("hallo"));
        EXPECT_FALSE(k->open());
        break;
    case Einde::breekAf:
        ASSERT_TRUE(k->schrijf(willekeur(4'000'000, 6)));
        k->breekAf();
        EXPECT_FALSE(k->schrijf("meer"));
        k->breekAf(); // still one end
        break;
    }
    inOproep = false;
    EXPECT_EQ(gesloten, 0);

    EXPECT_TRUE(Hulp::wachtTot([&] { return k.isNull(); }, 10'000)) << "not ended or not dropped";
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(gesloten, 1);
    if (einde == Einde::peerSluitStil) {
        EXPECT_EQ(gelezen, "tot ziens");
    }
    if (ander >= 0) {
        // The peer sees the end as soon as the owner broke off, whatever still waited.
        char buffer[64 * 1024];
        ssize_t n;
        while ((n = ::recv(ander, buffer, sizeof buffer, MSG_DONTWAIT)) > 0 || (n < 0 && errno == EINTR))
            ;
        EXPECT_EQ(n, 0) << std::strerror(errno);
        ::close(ander);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, VerbindingEinde,
                         ::testing::Values(EindGeval{"PeerClosesWhileIdle", Einde::peerSluitStil},
                                           EindGeval{"PeerClosesWhileAWriteWaits", Einde::peerSluitTijdens},
                                           EindGeval{"PeerGoneBeforeAWrite", Einde::peerWegVoorSchrijf},
                                           EindGeval{"OwnerBreaksOff", Einde::breekAf}),
                         [](const auto& info) { return std::string(info.param.naam); });

// Closing sends what waited first, then the peer sees a clean end: no reset, even with words of
// the peer left unread.
TEST_F(Verbinding, ClosingDeliversWhatWaitedBeforeTheEnd) {
    const auto [eigen, ander] = paar();
    ASSERT_GE(eigen, 0);
    Kanaal k(eigen);
    ASSERT_EQ(::send(ander, "nog ongelezen", 13, 0), 13);
    const QByteArray data = willekeur(6'000'000, 7);
    ASSERT_TRUE(k.schrijf(data));
    ASSERT_GT(k.wachtend(), 0);

    QByteArray ontvangen;
    int eind = -1; // what the peer's last read said: 0 at a clean end, else the error
    std::thread peer([&] {
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::recv(ander, buffer, sizeof buffer, 0);
            if (n > 0) {
                ontvangen.append(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                eind = n == 0 ? 0 : errno;
                return;
            }
        }
    });
    k.sluit(30s);
    peer.join();
    ::close(ander);
    EXPECT_FALSE(k.open());
    EXPECT_EQ(eind, 0) << std::strerror(eind);
    EXPECT_EQ(eersteVerschil(ontvangen, data), -1) << ontvangen.size() << " of " << data.size();
}

TEST(Luisteraar, ATakenAbstractNameFailsWithAReasonAndTheFirstKeepsServing) {
    const QString n = naam();
    QList<int> aangenomen;
    Luisteraar eerste;
    ASSERT_TRUE(eerste.luister(n, Luisteraar::Soort::abstract, [&](int fd) { aangenomen << fd; }))
        << eerste.fout().toStdString();

    Luisteraar tweede;
    EXPECT_FALSE(tweede.luister(n, Luisteraar::Soort::abstract, [](int fd) { ::close(fd); }));
    EXPECT_EQ(tweede.fout(), QString::fromLocal8Bit(std::strerror(EADDRINUSE)));
    EXPECT_FALSE(tweede.luistert());

    ASSERT_TRUE(Overdracht::meldBijLopende(n.toStdString(), {"hallo"}));
    ASSERT_TRUE(Hulp::wachtTot([&] { return aangenomen.size() == 1; }, 10'000));
    const int fd = aangenomen.first();
    EXPECT_TRUE(::fcntl(fd, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    Kanaal k(fd);
    QByteArray gelezen;
    QObject::connect(&k, &Kanaal::gelezen, [&] { gelezen += k.leesAlles(); });
    EXPECT_TRUE(Hulp::wachtTot([&] { return gelezen == "hallo\n"; }, 10'000)) << gelezen.constData();
}

// A socket file only this user may use, reachable as the web process reaches it, gone once
// closed however that happens; a file already there is not taken over.
TEST(Luisteraar, APathSocketIsUserOnlyAndRemovedOnClosing) {
    for (const bool doorSluit : {true, false}) {
        SCOPED_TRACE(doorSluit ? "sluit()" : "destroyed");
        QTemporaryDir map;
        const QString pad = map.filePath("brimvel-web-proef");
        int aangenomen = 0;
        auto l = std::make_unique<Luisteraar>();
        ASSERT_TRUE(l->luister(pad, Luisteraar::Soort::pad, [&](int fd) {
            ++aangenomen;
            ::close(fd);
        })) << l->fout().toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(pad).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        Luisteraar tweede;
        EXPECT_FALSE(tweede.luister(pad, Luisteraar::Soort::pad, {}));
        EXPECT_FALSE(tweede.fout().isEmpty());

        QLocalSocket web;
        web.connectToServer(pad);
        EXPECT_TRUE(web.waitForConnected(5'000)) << web.errorString().toStdString();
        EXPECT_TRUE(Hulp::wachtTot([&] { return aangenomen == 1; }, 10'000));

        if (doorSluit)
            l->sluit();
        else
            l.reset();
        EXPECT_FALSE(QFileInfo::exists(pad));
    }
}
