#include "platform/win32/run_lock.h"

#include <algorithm>

#include "platform/win32/system_errors.h"

namespace quendo::win32 {

// Not inheritable: a removal still running after the utility has ended must not keep it.
windows_run_lock::windows_run_lock() : mutex_(CreateMutexW(nullptr, FALSE, wide(text(run_lock_name)))) {
    if (!mutex_) raise_last_error();
}

windows_run_lock::~windows_run_lock() {
    if (held_) ReleaseMutex(mutex_.get());
}

bool windows_run_lock::taken_by(DWORD wait_result) {
    switch (wait_result) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED_0: held_ = true; return true;
        case WAIT_TIMEOUT: return false;
        default: raise_last_error();
    }
}

// The mutex counts the takes of its owning thread: a second take would need a second
// release.
bool windows_run_lock::take_within(std::chrono::milliseconds timeout) {
    if (held_) return true;
    const auto ms = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, INFINITE - 1));
    return taken_by(WaitForSingleObject(mutex_.get(), ms));
}

void windows_run_lock::take() {
    if (!held_) taken_by(WaitForSingleObject(mutex_.get(), INFINITE));
}

}  // namespace quendo::win32
