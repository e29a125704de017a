// Worker threads for independent jobs (tile cutting, tile decoding, band encoding).
//
// Rules:
//  1. With one thread there are no workers: Submit runs the job at once on the calling thread.
//  2. Jobs may submit further jobs. Wait returns once every submitted job has finished,
//     whichever thread submitted it.
//  3. tick (progress, cancel flag) runs on the thread that called Wait only, never on a worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class vuWorkPool_C {
public:
    using job_F = std::function<void(int worker)>;  // worker: 0 .. Workers() - 1

    // threads: 0 = one per core, 1 = no workers (rule 1); at most 64.
    explicit vuWorkPool_C(int threads);
    ~vuWorkPool_C();  // waits for the jobs in hand, drops none
    vuWorkPool_C(const vuWorkPool_C&) = delete;
    vuWorkPool_C& operator=(const vuWorkPool_C&) = delete;

    int Workers() const { return threads_.empty() ? 1 : int(threads_.size()); }

    void Submit(job_F job);
    // Returns once every submitted job has finished; calls tick on this thread about every
    // 20 ms meanwhile.
    void Wait(const std::function<void()>& tick = {});

private:
    void Run(int worker);

    std::vector<std::thread> threads_;  // empty: run jobs inline
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<job_F> queue_;
    int pending_ = 0;  // submitted and not yet finished
    bool stopping_ = false;
};
