// Runs a function in a child process and collects what it wrote to standard output and how it
// ended, so tests can check code that ends the process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

struct childResult {
    int exitCode = -1;  // exit status, or -1 when the child did not exit normally
    std::string out;    // everything the child wrote to standard output
};

inline childResult runInChild(const std::function<void()>& body) {
    childResult r;
    int fds[2];
    if (::pipe(fds) != 0) return r;
    std::fflush(stdout);  // the child must not write out the parent's pending output
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[1]);
        ::alarm(20);  // a hung child ends by SIGALRM rather than blocking the test
        body();
        std::fflush(stdout);
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) break;
        r.out.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}
