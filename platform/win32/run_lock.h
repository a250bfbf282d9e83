// The machine-wide run lock on Windows: a file in the Windows folder, held open without
// sharing. Only an account that may install can write there, so no other account can
// take the lock or hold it (a named mutex, which any account may make first with a
// DACL that shuts everyone out, could be squatted by an exam account). The file goes
// when its holder closes it, or ends.
#pragma once

#include "platform/services.h"
#include "platform/win32/owned.h"

namespace quendo::win32 {

inline constexpr text_view run_lock_file_name = u"Quendo Setup run.lock";

class windows_run_lock : public machine_lock {
public:
    // Nothing is opened yet. `folder`: where the lock file lies, the Windows folder
    // shared by every session (GetSystemWindowsDirectoryW) when not given.
    explicit windows_run_lock(text folder = {});

    // Takes the lock when it is free or comes free within `timeout`. A lock file that
    // cannot be opened for another reason than another holder (no right to write the
    // Windows folder: an account that may not install) is a run-time error.
    bool take_within(std::chrono::milliseconds timeout) override;
    void take() override;
    // The registry writes through to disk as it goes: nothing waits for the release.
    // Closing the file lets the lock go (and deletes the file).
    void release() override;

    // Signalled every few hundred milliseconds, for a wait of the caller's own (one that
    // keeps windows painted) between tries of take_within(0).
    HANDLE retry_timer();

private:
    // One try: whether the lock is held now.
    bool try_take();

    text path_;
    kernel_handle file_;
    kernel_handle timer_;
};

}  // namespace quendo::win32
