// The two-step open of a large JPEG map picture (see the class).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/mapview/mapRaster.h"

// Opens a large JPEG map picture in two steps on threads of its own, so that the view shows a
// picture at once and stays usable while the detail is decoded: a decode reduced to 1/8 (the
// first picture, a reduced raster of the image's size) and the whole decode with its levels
// made as its rows arrive, side by side, each reading the file as it goes. A progressive
// picture is read once, by the whole decode, which makes the first picture from the first
// scans on its way (its coefficients are all held until the last scan: two decoders would
// hold them twice). Neither thread touches anything but its own decoder and picture; each finished
// step is handed to post, which must run it on the user-interface thread, where it calls
// deliver. The reduced step is skipped when the whole one is already done; a failure of the
// whole decode is delivered once, with its text, and ends the load.
//
// Rules of its threads:
//   1. The decoders look at the cancel flag whenever they read more of the file and after
//      every few rows, so a cancelled load ends within a read's decode, also while a
//      progressive picture's scans are read or rewritten before its first row.
//   2. Cancel() and the destructor never wait for a decode: the destructor cancels, gives the
//      threads at most endWaitMs to end, and leaves the rest to end on their own. The threads
//      own what they use (the state is shared), so nothing of the view's is touched after it.
//   3. Nothing is posted once Cancel() has returned: a step is posted under the lock that
//      Cancel() takes, after a look at the flag.
//   4. A thread that cannot start makes no std::terminate: without the reduced thread the load
//      goes on in one step; without the whole one Started() is false and the caller decodes on
//      the spot instead.
class mapRasterLoader_C {
public:
    static constexpr int reducedLevel = 3;  // the reduced decode: 1/8
    struct step_S {
        std::shared_ptr<mapRaster_C> raster;  // none on failure
        bool whole = false;                   // the last step: the whole image (or the failure)
        std::u16string error;                 // the reason of a failure
    };
    using post_F = std::function<void(std::function<void()>)>;
    using deliver_F = std::function<void(step_S)>;

    // The longest the destructor waits for cancelled threads (rule 2): well inside a frame.
    static constexpr int endWaitMs = 5;

    // Starts at once. width x height: the image's size from its header.
    mapRasterLoader_C(std::u16string path, int width, int height, post_F post, deliver_F deliver);
    ~mapRasterLoader_C();
    mapRasterLoader_C(const mapRasterLoader_C&) = delete;
    mapRasterLoader_C& operator=(const mapRasterLoader_C&) = delete;

    // False when the whole decode's thread could not start (rule 4): nothing will be posted.
    bool Started() const { return started_; }
    // Asks the threads to stop; they end soon after, and post nothing more (rule 3).
    void Cancel();
    // How many of the loaders' threads still run, over all loaders (for tests and the bench).
    static int RunningThreads();
    // Test seam: while set, every thread a loader or a raster's level making starts fails to
    // start, as when the system has no more threads to give (the levels are then made on the
    // calling thread). Tests only.
    static void SetThreadStartFault(bool fail);

    // Marks of a load's course, for measuring where its time goes (none is set in the
    // program): called with "start", then for each step ("reduced", "whole") with
    // "<step>:header" (size read, rows about to come), "<step>:rows" (last row decoded, on
    // the decoding thread), "whole:shrunk" (the whole decode's last level row made, on the
    // thread that makes them), "<step>:levels" (raster made), "<step>:posted" (handed to post) and
    // "<step>:delivered" (on the user-interface thread, right before deliver). Called on the
    // loader's threads and the user-interface thread: it must be thread-safe.
    using trace_F = void (*)(const char* mark);
    static void SetTrace(trace_F trace);

private:
    class wholeSink_C;
    struct shared_S;
    static void run(const std::shared_ptr<shared_S>& s);
    static void reduced(const std::shared_ptr<shared_S>& s);
    static void hand(shared_S& s, step_S step);

    std::shared_ptr<shared_S> state_;  // shared with the threads, which may outlive the loader
    bool started_ = false;
};
