/*
 * Runs jobs on worker threads that share one mutex-guarded queue, or on the caller when there are
 * no workers. Submit queues a job and counts it in pending_; a worker takes jobs in order and
 * lowers pending_ only after the job returns, waking Wait at zero. The destructor drains through
 * Wait before it tells workers to stop.
 */
#include "base/vusys/vuWorkPool.h"

#include <algorithm>
#include <chrono>

vuWorkPool_C::vuWorkPool_C(int threads) {
    // hardware_concurrency may report 0, so at least one thread is asked for.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, 64);
    if (threads == 1) return;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Run(i); });
}

vuWorkPool_C::~vuWorkPool_C() {
    Wait();
    {
        std::lock_guard<std::mutex> g(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void vuWorkPool_C::Submit(job_F job) {
    if (threads_.empty()) {
        job(0);
        return;
    }
    {
        std::lock_guard<std::mutex> g(lock_);
        queue_.push_back(std::move(job));
        ++pending_;
    }
    wake_.notify_one();
}

void vuWorkPool_C::Wait(const std::function<void()>& tick) {
    std::unique_lock<std::mutex> g(lock_);
    while (pending_ > 0) {
        done_.wait_for(g, std::chrono::milliseconds(20));
        if (pending_ > 0 && tick) {
            g.unlock();
            tick();
            g.lock();
        }
    }
}

void vuWorkPool_C::Run(int worker) {
    for (;;) {
        job_F job;
        {
            std::unique_lock<std::mutex> g(lock_);
            wake_.wait(g, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job(worker);
        {
            std::lock_guard<std::mutex> g(lock_);
            // A job that submits more raises pending_ before this decrement, so Wait never sees
            // zero while follow-up work exists.
            if (--pending_ == 0) done_.notify_all();
        }
    }
}
