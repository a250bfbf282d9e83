// The machine-wide run lock of a sandbox machine: an advisory lock on a file in the
// machine folder, which every utility on that machine opens.
#pragma once

#include <filesystem>

#include "platform/services.h"

namespace quendo::sandbox {

class run_lock_file : public machine_lock {
public:
    // Opens (and makes when missing) the lock file; run-time error 75 when it cannot.
    explicit run_lock_file(const std::filesystem::path& file);
    ~run_lock_file() override;
    run_lock_file(const run_lock_file&) = delete;
    run_lock_file& operator=(const run_lock_file&) = delete;

    bool take_within(std::chrono::milliseconds timeout) override;
    void take() override;

private:
    int descriptor_;
};

}  // namespace quendo::sandbox
