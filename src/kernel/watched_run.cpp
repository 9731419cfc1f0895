/*
 * Moves a long job to a worker thread while the caller polls it, one mutex guarding the woken and
 * done flags and a condition variable cutting the wait short when either is set.
 */
#include "kernel/watched_run.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

void KernelRunWatched(const std::function<void(const std::function<void()>& wake)>& work,
                      const std::function<void()>& look) {
    std::mutex lock;
    std::condition_variable moved;
    bool woken = false, done = false;
    const std::function<void()> wake = [&]() {
        std::lock_guard<std::mutex> hold(lock);
        woken = true;
        moved.notify_one();
    };
    std::thread worker;
    try {
        worker = std::thread([&]() {
            work(wake);
            std::lock_guard<std::mutex> hold(lock);
            done = true;
            moved.notify_one();
        });
    } catch (const std::system_error&) {
        work([] {});  // no thread to be had: here, looked at once it is done
        look();
        return;
    }
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        moved.wait_for(hold, std::chrono::milliseconds(100), [&]() { return woken || done; });
        woken = false;
        // Copied under the lock before look() runs unlocked, so the loop ends only after a look
        // that began with the work already finished.
        const bool all = done;
        hold.unlock();
        look();
        hold.lock();
        if (all)
            break;
    }
    hold.unlock();
    worker.join();
}
