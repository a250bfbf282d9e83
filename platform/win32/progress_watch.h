// The watch over a started program's progress: a thread of its own looks at a folder now
// and then (its entries, sizes and times of last writing, all the way down), and when
// nothing in it has changed for the bound, it gives the program up, once.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "platform/text.h"
#include "platform/win32/owned.h"

namespace quendo::win32 {

class progress_watch {
public:
    // `folder`: looked into without entering a link or other reparse point.
    progress_watch(text folder, std::chrono::seconds bound, std::function<void()> give_up);
    ~progress_watch() { stop(); }
    progress_watch(const progress_watch&) = delete;
    progress_watch& operator=(const progress_watch&) = delete;

    // Ends the watch (the program has ended); give_up is not called after it returns.
    void stop();
    bool gave_up() const { return gave_up_; }

private:
    static DWORD WINAPI run(void* self);
    void watch();

    text folder_;
    std::chrono::seconds bound_;
    std::function<void()> give_up_;
    std::atomic<bool> gave_up_ = false;
    kernel_handle stopping_;
    kernel_handle thread_;
};

}  // namespace quendo::win32
