// The machine-wide run lock on Windows: a named mutex in the global namespace, so that
// utilities of every session and user exclude one another.
#pragma once

#include "platform/services.h"
#include "platform/win32/owned.h"

namespace quendo::win32 {

inline constexpr text_view run_lock_name = u"Global\\Quendo Setup run";

class windows_run_lock : public machine_lock {
public:
    // Opens (and makes when missing) the mutex; a run-time error when it cannot.
    windows_run_lock();
    ~windows_run_lock() override;
    windows_run_lock(const windows_run_lock&) = delete;
    windows_run_lock& operator=(const windows_run_lock&) = delete;

    bool take_within(std::chrono::milliseconds timeout) override;
    void take() override;

    // The mutex, for a wait of the caller's own (one that keeps windows painted).
    HANDLE handle() const { return mutex_.get(); }
    // Whether a wait on handle() that ended with `wait_result` took the lock: a holder
    // that ended without releasing it leaves it to the waiter. Raises on WAIT_FAILED.
    bool taken_by(DWORD wait_result);

private:
    kernel_handle mutex_;
    bool held_ = false;
};

}  // namespace quendo::win32
