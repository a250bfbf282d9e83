// A program started by run_hidden: its process handle, for the callers that wait.
#pragma once

#include "platform/services.h"
#include "platform/win32/owned.h"

namespace quendo::win32 {

class windows_process : public process {
public:
    explicit windows_process(kernel_handle handle) : handle_(std::move(handle)) {}
    std::optional<int> wait_for(std::chrono::milliseconds timeout) override;
    int wait() override;
    HANDLE handle() const { return handle_.get(); }
    // The exit code of a process that has ended.
    int exit_code() const;

private:
    kernel_handle handle_;
};

}  // namespace quendo::win32
