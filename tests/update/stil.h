#pragma once

#include <QString>
#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A website that stalls: a port on loopback whose connections the system accepts and nobody
// ever answers.
class StilleSite {
public:
    StilleSite() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lengte = sizeof(adres);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&adres), lengte) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&adres), &lengte) != 0)
            return;
        origin_ = "http://127.0.0.1:" + QString::number(ntohs(adres.sin_port));
    }
    ~StilleSite() {
        if (fd_ >= 0) close(fd_);
    }
    StilleSite(const StilleSite&) = delete;
    StilleSite& operator=(const StilleSite&) = delete;

    // Empty when no port could be had.
    QString origin() const { return origin_; }

private:
    int fd_ = -1;
    QString origin_;
};

// A website that trickles: every connection gets the head of a long answer and then one byte
// every `tussen`, until the site goes.
class DruppelSite {
public:
    explicit DruppelSite(std::chrono::milliseconds tussen) : tussen_(tussen) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adres{};
        adres.sin_family = AF_INET;
        adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lengte = sizeof(adres);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&adres), lengte) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&adres), &lengte) != 0)
            return;
        origin_ = "http://127.0.0.1:" + QString::number(ntohs(adres.sin_port));
        draad_ = std::thread([this] { bedien(); });
    }
    ~DruppelSite() {
        {
            const std::lock_guard slot(mutex_);
            stop_ = true;
        }
        wekker_.notify_all();
        if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
        if (draad_.joinable()) draad_.join();
        if (fd_ >= 0) close(fd_);
    }
    DruppelSite(const DruppelSite&) = delete;
    DruppelSite& operator=(const DruppelSite&) = delete;

    QString origin() const { return origin_; }

private:
    void bedien() {
        for (;;) {
            {
                const std::lock_guard slot(mutex_);
                if (stop_) return;
            }
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            const char kop[] =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n";
            send(c, kop, sizeof kop - 1, MSG_NOSIGNAL);
            // One connection at a time is all a check makes. The pause between bytes is the
            // trickle itself; the site's end cuts it short.
            std::unique_lock slot(mutex_);
            while (!stop_ && send(c, " ", 1, MSG_NOSIGNAL) == 1)
                wekker_.wait_for(slot, tussen_, [this] { return stop_; });
            slot.unlock();
            close(c);
        }
    }

    std::chrono::milliseconds tussen_;
    int fd_ = -1;
    QString origin_;
    std::mutex mutex_;
    std::condition_variable wekker_;
    bool stop_ = false;
    std::thread draad_;
};
