// The memory of the web engine's own processes: the web processes that this process started
// (found through the process tree in /proc, at any depth, since a sandbox may stand between), and
// the most resident memory each has had (VmHWM), so that a peak between two looks is not missed.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace webmem {

// pid -> the process's peak resident memory in kB, for every web process below this one.
inline std::map<int, long> webProcessPeaksKb() {
    std::map<int, std::vector<int>> children;
    std::map<int, std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pidText = entry.path().filename().string();
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
        const int pid = std::atoi(pidText.c_str());
        const int ppid = std::atoi(line.c_str() + close + 4);
        names[pid] = line.substr(open + 1, close - open - 1);
        children[ppid].push_back(pid);
    }
    std::map<int, long> peaks;
    std::vector<int> todo{int(::getpid())};
    while (!todo.empty()) {
        const int pid = todo.back();
        todo.pop_back();
        for (int child : children[pid]) {
            todo.push_back(child);
            if (names[child].rfind("WebKitWebProces", 0) != 0) continue;  // the kernel keeps 15 characters
            std::ifstream status("/proc/" + std::to_string(child) + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("VmHWM:", 0) == 0) peaks[child] = std::atol(line.c_str() + 6);
            }
        }
    }
    return peaks;
}

// How far the web processes' peaks rose since before, in kB: a process new since then counts
// with its whole peak.
inline long peakGrowthKb(const std::map<int, long>& before, const std::map<int, long>& after) {
    long growth = 0;
    for (const auto& [pid, peak] : after) {
        const auto was = before.find(pid);
        growth += peak - (was == before.end() ? 0 : was->second);
    }
    return growth;
}

// What a huge picture may add to the web processes' peaks: 300 MB.
inline constexpr long hugePictureGrowthMaxKb = 300L * 1024;

// peakGrowthKb from before to now, printed for the test's log under the name of what was shown.
inline long reportPeakGrowthKb(const std::map<int, long>& before, const char* what) {
    const long growthKb = peakGrowthKb(before, webProcessPeaksKb());
    std::printf("web processes' peak grew by %ld kB with %s\n", growthKb, what);
    return growthKb;
}

}  // namespace webmem
