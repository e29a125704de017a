#include "base/vusys/vuSysInfo.h"

#include <unistd.h>

#include <string>

#include "base/vusys/vuFatal.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

int constructedCount = 0;

// The source name and line that the second construction reports; the programs' users know
// the failure by this text.
constexpr const char* assertSource = "..\\..\\vuSys\\sys";
constexpr int assertLine = 38;

// Path of the running executable, never cut short; empty when the platform cannot tell.
std::string executablePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        if (path.size() >= (1u << 20)) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace

vuSysInfo_C::vuSysInfo_C() {
    if (constructedCount > 0) vuAssertFailed(assertSource, assertLine);
    ++constructedCount;
    Init();
}

int vuSysInfo_C::ConstructedCount() { return constructedCount; }

void vuSysInfo_C::Init() {
    buildDate_ = u"2006/07/30";
    programFile_.clear();
    programFolder_.clear();
    const std::u16string path = vuUtf8ToUtf16(executablePath());
    if (path.empty()) return;
    const int folderLength = vuPath_C(path).FolderPartLength();
    if (folderLength < 0) return;
    programFolder_ = path.substr(0, static_cast<size_t>(folderLength));
    programFile_ = path.substr(static_cast<size_t>(folderLength));
}
