#pragma once

#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
