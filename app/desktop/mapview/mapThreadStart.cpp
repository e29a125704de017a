/*
 * Starts threads without letting a failed start throw, with a switch that makes every start fail.
 */
#include "app/desktop/mapview/mapThreadStart.h"

#include <atomic>
#include <system_error>

namespace {

std::atomic<bool> failThreadStarts{false};

}  // namespace

bool mapStartJoinable(std::vector<std::thread>& threads, std::function<void()> work) {
    // While the fault switch is set, no thread is made and the work is discarded.
    if (failThreadStarts.load()) return false;
    try {
        threads.emplace_back(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool mapStartDetached(std::function<void()> work) {
    if (failThreadStarts.load()) return false;
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void mapSetThreadStartFault(bool fail) { failThreadStarts.store(fail); }
