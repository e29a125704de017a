// Timing helpers of the benchmarks that draw real windows: a monotonic clock in seconds, a
// round trip to the X server, the median of samples.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <vector>

inline double benchNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits until the X server has handled everything sent so far (gdk_display_sync).
inline void benchRoundTrip() {
    using getDefault_t = void* (*)();
    using sync_t = void (*)(void*);
    static auto getDefault = reinterpret_cast<getDefault_t>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static auto sync = reinterpret_cast<sync_t>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    if (getDefault && sync) sync(getDefault());
}

inline double benchMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
