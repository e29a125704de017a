#include "app/handheld/program/HhInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

// An abstract socket address (no file): "\0ravlet-handheld-{hash of key}".
socklen_t makeAddress(const std::string& key, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string name = "ravlet-handheld-" + std::to_string(std::hash<std::string>{}(key)) + "-" + std::to_string(::getuid());
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

}  // namespace

HhInstance_C::~HhInstance_C() {
    watch_.reset();  // first: the loop stops watching before the socket goes
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool HhInstance_C::Claim(const std::string& key) {
    sockaddr_un addr;
    const socklen_t len = makeAddress(key, addr);
    const std::string lockName = "ravlet-handheld-" + std::to_string(std::hash<std::string>{}(key)) + ".lock";
    if (checker_.Create(lockName) && checker_.IsAnotherRunning()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
            const char request[] = "raise\n";
            (void)!::write(fd, request, sizeof request - 1);
            ::close(fd);
            return false;
        }
        if (fd >= 0) ::close(fd);
        // The other one does not answer: run, so that the user gets a window at all.
    }
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ >= 0 && (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(listenFd_, 4) != 0)) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    if (listenFd_ >= 0) watch_.reset(wxEventLoopBase::AddSourceForFD(listenFd_, this, wxEVENT_SOURCE_INPUT));
    return true;
}

void HhInstance_C::OnReadWaiting() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        ::close(fd);  // any connection is a raise request
        if (raise_) raise_();
    }
}
