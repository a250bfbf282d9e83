// The Windows part of the watch over a started program's progress (platform/progress_watch.h):
// the footprint of a folder, and a thread of its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/progress_watch.h"
#include "platform/text.h"

namespace quendo::win32 {

// Watches `folder` (looked into without entering a link or other reparse point; its
// entries' sizes and times of last writing) and calls `give_up` once it has not changed
// for `bound`. Without an event or a thread there is no watch: the program runs as
// run_hidden's do.
std::unique_ptr<progress_watch> start_progress_watch(text folder, std::chrono::seconds bound,
                                                     std::function<void()> give_up);

}  // namespace quendo::win32
