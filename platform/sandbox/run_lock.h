// The machine-wide run lock of a sandbox machine: an advisory lock on a file in the
// machine folder, which every utility on that machine opens.
#pragma once

#include <filesystem>

#include "platform/services.h"

namespace quendo::sandbox {

class sandbox_run_lock : public machine_lock {
public:
    // Opens (and makes when missing) the lock file; run-time error 75 when it cannot.
    explicit sandbox_run_lock(const std::filesystem::path& file);
    ~sandbox_run_lock() override;
    sandbox_run_lock(const sandbox_run_lock&) = delete;
    sandbox_run_lock& operator=(const sandbox_run_lock&) = delete;

    bool take_within(std::chrono::milliseconds timeout) override;
    void take() override;
    // Nothing here is written to disk: letting go cannot fail.
    void release() override;

private:
    int descriptor_;
};

}  // namespace quendo::sandbox
