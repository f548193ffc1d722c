// Runs the real brimvel-proefsite executable.

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child gets the test's own environment.
extern char** environ;

namespace {

// A started program with its stdout and stderr on pipes.
struct Programma {
    // Stays -1 when the pipes or the spawn fail, which the tests check before relying on the
    // child.
    pid_t pid = -1;
    int uit = -1, fout = -1;

    // The executable path becomes argv[0]; argv points into args' strings, which live until the
    // constructor returns. The pipes are created close-on-exec, so the child keeps only the copies
    // moved onto descriptors 1 and 2, and the parent closes its write ends so that reads see
    // end-of-file once the child exits.
    explicit Programma(std::vector<std::string> args) {
        args.insert(args.begin(), PROEFSITE_EXE);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int uitPijp[2], foutPijp[2];
        if (::pipe2(uitPijp, O_CLOEXEC) != 0 || ::pipe2(foutPijp, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t acties;
        posix_spawn_file_actions_init(&acties);
        posix_spawn_file_actions_adddup2(&acties, uitPijp[1], 1);
        posix_spawn_file_actions_adddup2(&acties, foutPijp[1], 2);
        if (posix_spawn(&pid, PROEFSITE_EXE, &acties, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&acties);
        ::close(uitPijp[1]);
        ::close(foutPijp[1]);
        uit = uitPijp[0];
        fout = foutPijp[0];
    }
    ~Programma() {
        // Only a child that einde has not yet reaped is killed and waited for, so no process
        // outlives the test.
        if (pid > 0 && !klaar) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(uit);
        ::close(fout);
    }

    // One line from stdout, or what came before the time ran out or the pipe closed.
    std::string regel(std::chrono::seconds tijd = std::chrono::seconds(10)) {
        // Reads one byte at a time, so nothing after the newline is taken from the pipe; each poll
        // waits 100 ms, then the deadline is checked again.
        std::string r;
        const auto eind = std::chrono::steady_clock::now() + tijd;
        char c;
        while (std::chrono::steady_clock::now() < eind) {
            pollfd p{uit, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            if (::read(uit, &c, 1) != 1 || c == '\n') break;
            r += c;
        }
        return r;
    }

    // Reads until end-of-file, which only comes once every write end is closed, in practice after
    // the child has exited; call it after einde.
    static std::string allesUit(int fd) {
        std::string r;
        char buffer[1024];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            r.append(buffer, static_cast<std::size_t>(n));
        return r;
    }

    // Waits up to five seconds for the end; the exit status, or -1 when it did not exit normally.
    int einde() {
        // 100 checks with 50 ms between them give the five seconds.
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                klaar = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(50'000);
        }
        return -1;
    }

    // Set once waitpid has reaped the child, so the destructor does not signal or wait for it
    // again.
    bool klaar = false;
};

// Binding to port 0 on loopback lets the kernel pick a free port, which getsockname reads back
// before the socket is closed again.
int vrijePoort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lengte = sizeof adres;
    ::bind(sock, reinterpret_cast<sockaddr*>(&adres), sizeof adres);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&adres), &lengte);
    ::close(sock);
    return ntohs(adres.sin_port);
}

} // namespace

TEST(Program, ReportsItsOriginServesAndStopsCleanly) {
    // Both signals must stop the program with exit status 0, each on a fresh process.
    for (int signaal : {SIGTERM, SIGINT}) {
        Programma p({"--port", "0"});
        ASSERT_GT(p.pid, 0);
        // With port 0 the first stdout line is the origin with the port actually bound, which the
        // regex checks is a loopback http URL.
        const std::string origin = p.regel();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(origin, m, std::regex(R"(http://127\.0\.0\.1:(\d+))"))) << origin;

        httplib::Client client(origin);
        auto res = client.Get("/robots.txt");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "User-agent: *\nDisallow:\n");
        // The default configuration beside the executable is the one in use.
        EXPECT_NE(client.Get("/klas/k2")->body.find("Groep 8"), std::string::npos);

        ::kill(p.pid, signaal);
        EXPECT_EQ(p.einde(), 0) << strsignal(signaal);
        // Once the child has exited, nothing is left on stdout beyond the origin line read
        // earlier.
        EXPECT_EQ(Programma::allesUit(p.uit), "") << "one line on stdout only";
    }
}

TEST(Program, UsesTheRequestedPort) {
    const int poort = vrijePoort();
    // A given port is used as is and reported in the same origin line.
    Programma p({"--port", std::to_string(poort)});
    EXPECT_EQ(p.regel(), "http://127.0.0.1:" + std::to_string(poort));
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(p.einde(), 0);
}

TEST(Program, ABadStartGivesCode2AndAMessage) {
    // The process id in the name keeps runs in parallel from writing the same file.
    const auto kapot =
        std::filesystem::temp_directory_path() / ("proefsite-kapot-" + std::to_string(::getpid()));
    std::ofstream(kapot) << R"({"leerkrachten": [{"naam": "x"}]})";
    // Each bad start pairs arguments with text its error message must contain: a missing config
    // file, a config whose teacher lacks fields, a port that is no number or is above 65535,
    // --port without a value, and an unknown option.
    const std::pair<std::vector<std::string>, std::string> gevallen[] = {
        {{"--config", "/bestaat/niet.json"}, "/bestaat/niet.json"},
        {{"--config", kapot.string()}, "leerkracht"},
        {{"--port", "abc"}, "poort"},
        {{"--port", "70000"}, "poort"},
        {{"--port"}, "--port"},
        {{"--onbekend"}, "--onbekend"},
    };
    for (const auto& [args, melding] : gevallen) {
        Programma p(args);
        // einde comes first, as allesUit only returns once the child has closed its pipes.
        EXPECT_EQ(p.einde(), 2) << args[0];
        EXPECT_EQ(Programma::allesUit(p.uit), "") << args[0];
        EXPECT_NE(Programma::allesUit(p.fout).find(melding), std::string::npos) << args[0];
    }
    std::filesystem::remove(kapot);
}
