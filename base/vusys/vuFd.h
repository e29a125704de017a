// A unique holder of a file descriptor, and the "Cannot <operation> "<path>": <reason>." text
// every file operation of the store reports.
#pragma once

#include <unistd.h>

#include <cstdio>

#include <string>
#include <string_view>

// Owns one descriptor (-1: none) and closes it on destruction. Non-copyable, movable.
class vuFd_C {
public:
    vuFd_C() = default;
    explicit vuFd_C(int fd) : fd_(fd) {}
    ~vuFd_C() { Reset(); }
    vuFd_C(vuFd_C&& other) noexcept : fd_(other.Release()) {}
    vuFd_C& operator=(vuFd_C&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    vuFd_C(const vuFd_C&) = delete;
    vuFd_C& operator=(const vuFd_C&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now and reports the result: a failed close may mean lost written data (NFS, quota).
    bool Close() { return fd_ < 0 || ::close(Release()) == 0; }

private:
    int fd_ = -1;
};

// Opens path for reading when it names a regular file (through symbolic links unless
// followLinks is false), and never waits doing so: a named pipe, a device or a socket is refused
// at once with "not a regular file", where a plain open of a pipe waits for a writer for good.
// Every read of a file that comes from a project, an archive or the user's choice opens it
// here. The descriptor is a blocking one; on failure it is empty, why holds the reason and
// errno its number (EINVAL for a file of another kind).
vuFd_C vuOpenRegularFile(std::u16string_view path, std::u16string& why, bool followLinks = true);
// The same as a stdio stream ("rb"); null on failure, why set.
std::FILE* vuOpenRegularFileStream(std::u16string_view path, std::u16string& why, bool followLinks = true);

// The system's text for the error number err.
std::u16string vuErrnoText(int err);
// "Cannot <operation> "<path>": <reason of err>." — the one shape of a failed file operation.
std::u16string vuCannotText(std::string_view operation, std::u16string_view path, int err);
