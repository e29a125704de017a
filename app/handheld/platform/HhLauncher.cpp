/*
 * Checks each target before handing it to the desktop's opener. OpenUrl, OpenFile and Dial each
 * test their text, write the error message for a refusal, and pass the target through launch as
 * the single argument after "xdg-open". The spawn and handler-check functions are injected, and
 * default to HhSpawnDetached and HhHasSchemeHandler. HhSpawnDetached forks twice and uses a
 * close-on-exec pipe, so the caller still learns whether exec succeeded without waiting for the
 * handler.
 */
#include "app/handheld/platform/HhLauncher.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/vusys/vuFd.h"
#include "base/vusys/vuText.h"

namespace {

bool isSchemeChar(char16_t c, bool first) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (first) return letter;
    return letter || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// Characters a telephone number keeps as they are (RFC 3966 digits, "*" and the visual
// separators; "#" must be encoded, or it would start a fragment).
bool isPhoneChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '-' || c == '.' || c == '(' || c == ')';
}

bool hasControlChar(std::u16string_view text) {
    for (char16_t c : text) {
        if (vuIsControlChar(c)) return true;
    }
    return false;
}

}  // namespace

HhLauncher_C::HhLauncher_C(spawn_F spawn, hasHandler_F hasHandler)
    : spawn_(spawn ? std::move(spawn) : spawn_F(HhSpawnDetached)),
      hasHandler_(hasHandler ? std::move(hasHandler) : hasHandler_F(HhHasSchemeHandler)) {}

bool HhLauncher_C::launch(const std::string& target, std::string& error) const {
    return spawn_({"xdg-open", target}, error);
}

bool HhLauncher_C::OpenUrl(std::u16string_view url, std::string& error) const {
    if (!HhHasUriScheme(url) || hasControlChar(url)) {
        error = "Cannot open \"" + vuUtf16ToUtf8(vuVisibleControls(url)) + "\": it is not a web address.";
        return false;
    }
    return launch(vuUtf16ToUtf8(url), error);
}

bool HhLauncher_C::OpenFile(std::u16string_view path, std::string& error) const {
    if (path.empty() || path[0] != u'/') {
        error = "Cannot open \"" + vuUtf16ToUtf8(path) + "\": not a full file path.";
        return false;
    }
    if (hasControlChar(path)) {
        error = "Cannot open \"" + vuUtf16ToUtf8(vuVisibleControls(path)) + "\": its name holds a control character.";
        return false;
    }
    return launch(vuUtf16ToUtf8(path), error);
}

bool HhLauncher_C::Dial(std::u16string_view number, std::string& error) const {
    // Only ASCII digits count, so a text of just "+" or blanks is refused.
    if (number.find_first_of(u"0123456789") == std::u16string_view::npos) {
        error = "Cannot dial \"" + vuUtf16ToUtf8(number) + "\": it holds no digits.";
        return false;
    }
    if (!hasHandler_("tel")) {
        error = "Cannot dial \"" + vuUtf16ToUtf8(number) + "\": no program on this system dials telephone numbers.";
        return false;
    }
    return launch(HhTelUri(number), error);
}

bool HhHasSchemeHandler(const std::string& scheme) {
    using defaultFor_t = void* (*)(const char*);
    using unref_t = void (*)(void*);
    // The GIO functions are looked up at run time rather than linked, once per process; the static
    // pointers keep the result.
    static const auto defaultFor =
        reinterpret_cast<defaultFor_t>(dlsym(RTLD_DEFAULT, "g_app_info_get_default_for_uri_scheme"));
    static const auto unref = reinterpret_cast<unref_t>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (!defaultFor || !unref) return true;
    void* app = defaultFor(scheme.c_str());
    // A non-null result is a reference the caller owns, so it is released with g_object_unref.
    if (!app) return false;
    unref(app);
    return true;
}

bool HhHasUriScheme(std::u16string_view text) {
    if (text.empty() || !isSchemeChar(text[0], true)) return false;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == u':') return true;
        if (!isSchemeChar(text[i], false)) return false;
    }
    return false;
}

std::string HhTelUri(std::u16string_view number) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "tel:";
    for (unsigned char c : vuUtf16ToUtf8(number)) {
        // Example: "12 34#5" becomes "tel:1234%235": the blank drops and "#" is written as "%"
        // plus its two hex digits. A non-ASCII character is encoded byte by byte from its UTF-8
        // form.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (isPhoneChar(static_cast<char>(c))) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool HhSpawnDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "Nothing to start.";
        return false;
    }
    // Everything the children need is prepared before fork: after it only async-signal-safe
    // calls are made.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int report[2];  // the grandchild writes errno here when exec fails; closed on exec
    // The write end closes on a successful exec, so the reader then sees end of file instead of a
    // value.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("Cannot start ") + argv[0] + ": " + vuUtf16ToUtf8(vuErrnoText(errno));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        error = std::string("Cannot start ") + argv[0] + ": " + vuUtf16ToUtf8(vuErrnoText(e));
        return false;
    }
    if (child == 0) {
        // The middle child starts the handler and ends at once, so the handler belongs to init
        // and never becomes our zombie.
        ::close(report[0]);
        ::setsid();
        // setsid above puts the middle child, and with it the handler, in a new session apart from
        // this program's process group.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            struct sigaction dflt {};
            // Ignored signal dispositions survive exec, so the handler gets the default SIGPIPE
            // back.
            dflt.sa_handler = SIG_DFL;
            ::sigaction(SIGPIPE, &dflt, nullptr);
            ::execvp(args[0], args.data());
            // Reached only when execvp failed: errno goes to the parent through the pipe, and 127
            // ends the grandchild.
            const int e = errno;
            ssize_t ignored = ::write(report[1], &e, sizeof e);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 126 : 0);
    }
    ::close(report[1]);
    // The parent closed its write end, so after the middle child exits only the grandchild can
    // hold one. The wait retries on EINTR and reaps the middle child.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execErrno = 0;
    ssize_t got;
    // Blocks until the grandchild either execs (got 0) or writes its errno (got is sizeof(int)).
    while ((got = ::read(report[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 126) {
        error = std::string("Cannot start ") + argv[0] + ": no process could be made.";
        return false;
    }
    // A full errno value means exec failed, for example ENOENT when the program is not on PATH.
    if (got == static_cast<ssize_t>(sizeof execErrno)) {
        error = std::string("Cannot start ") + argv[0] + ": " + vuUtf16ToUtf8(vuErrnoText(execErrno));
        return false;
    }
    return true;
}
