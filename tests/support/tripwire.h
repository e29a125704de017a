// Tripwires for hostile content: a listening socket on the loopback whose address the content
// names (a connection that arrives is a request that left the program), and a watch on a folder
// outside the project (any open, read, write or new entry there is the program reaching out).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tripwire {

// Listens on 127.0.0.1 at a port of the system's choice; Ok() false when it could not.
class netTripwire_C {
public:
    netTripwire_C() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        port_ = ntohs(at.sin_port);
    }
    ~netTripwire_C() {
        if (fd_ >= 0) ::close(fd_);
    }
    netTripwire_C(const netTripwire_C&) = delete;
    netTripwire_C& operator=(const netTripwire_C&) = delete;

    bool Ok() const { return fd_ >= 0; }
    // "127.0.0.1:{port}".
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The connections that arrived so far; each is taken and closed, so no client waits on it.
    int Connections() {
        for (;;) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) break;
            ::close(c);
            ++count_;
        }
        return count_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    int count_ = 0;
};

// Watches one folder (not its sub-folders): every open, read, write, new, moved or removed entry
// of it, and the folder itself opened for a listing.
class folderWatch_C {
public:
    explicit folderWatch_C(const std::string& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) return;
        const uint32_t mask = IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM |
                              IN_ATTRIB | IN_CLOSE_WRITE;
        if (::inotify_add_watch(fd_, folder.c_str(), mask) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~folderWatch_C() {
        if (fd_ >= 0) ::close(fd_);
    }
    folderWatch_C(const folderWatch_C&) = delete;
    folderWatch_C& operator=(const folderWatch_C&) = delete;

    bool Ok() const { return fd_ >= 0; }
    // The names touched so far ("." for the folder itself).
    const std::vector<std::string>& Touched() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                touched_.push_back(e->len ? std::string(e->name) : std::string("."));
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return touched_;
    }

private:
    int fd_ = -1;
    std::vector<std::string> touched_;
};

}  // namespace tripwire
