// The sandbox's part of the watch over a started program's progress (platform/progress_watch.h):
// the footprint of open folders, and a thread of its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/progress_watch.h"
#include "platform/sandbox/beneath.h"

namespace quendo::sandbox {

// Watches `folders` (open folders, looked into without following a link or crossing a
// mount; each write sets a file's time of change to now, whatever time of last writing
// the copy gives it) and calls `give_up` once they have not changed for `bound`.
std::unique_ptr<progress_watch> start_progress_watch(std::vector<descriptor> folders,
                                                     std::chrono::seconds bound,
                                                     std::function<void()> give_up);

}  // namespace quendo::sandbox
