// The watch over a started program's progress: a thread of its own looks at folders now
// and then (their entries, sizes and times of change, all the way down), and when nothing
// in them has changed for the bound, it gives the program up, once.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sandbox/beneath.h"

namespace quendo::sandbox {

class progress_watch {
public:
    // `folders`: open folders, looked into without following a link or crossing a mount.
    progress_watch(std::vector<descriptor> folders, std::chrono::seconds bound,
                   std::function<void()> give_up);
    ~progress_watch() { stop(); }
    progress_watch(const progress_watch&) = delete;
    progress_watch& operator=(const progress_watch&) = delete;

    // Ends the watch (the program has ended); give_up is not called after it returns.
    void stop();
    bool gave_up() const { return gave_up_; }

private:
    void watch();

    std::vector<descriptor> folders_;
    std::chrono::seconds bound_;
    std::function<void()> give_up_;
    std::atomic<bool> gave_up_ = false;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace quendo::sandbox
