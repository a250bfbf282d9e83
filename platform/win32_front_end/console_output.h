// Standard output and error of the Windows program, which stays a GUI program: the
// handle its parent gave it (a pipe or a file, as a deployment tool or a redirection
// gives), else the console of the parent it was started from, attached on first use
// (AttachConsole, Windows XP on). Consoles get UTF-16, pipes and files UTF-8.
#pragma once

#include "platform/headless/line_output.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {

class console_output : public line_output {
public:
    // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit console_output(DWORD which) : which_(which) {}
    void write_line(text_view line) override;
    std::optional<text> failure() const override { return failure_; }

private:
    HANDLE handle();
    DWORD which_;
    HANDLE handle_ = nullptr;
    bool looked_ = false;
    std::optional<text> failure_;
};

}  // namespace quendo::win32
