// The Win32 front end: a window for every form the runtime shows, the message box, the
// waits (for a program, for the run lock) that keep windows painted, and the message loop.
#pragma once

#include <memory>
#include <vector>

#include "platform/forms.h"
#include "platform/win32/form_window.h"

namespace quendo::win32 {

inline constexpr text_view message_title = u"Quendo 安装程序";

class windows_front_end : public front_end, private form_window_owner {
public:
    // `icon`: the windows' icon, owned by the caller.
    windows_front_end(HINSTANCE instance, HICON icon);
    ~windows_front_end() override;

    void refresh(forms& ui) override;
    void show_message(const text& message) override;
    int wait_painting(process& program) override;
    bool take_painting(machine_lock& lock) override;

    // Runs the message loop until the forms runtime ends the program.
    void run(forms& ui);

private:
    forms& runtime() override { return *ui_; }
    void changed() override { refresh(*ui_); }
    HWND topmost_window() const;

    HINSTANCE instance_;
    double dpi_;
    forms* ui_ = nullptr;
    std::vector<std::unique_ptr<form_window>> windows_;
    // Windows of closed forms, destroyed on screen; the objects go once no message
    // of theirs is being handled.
    std::vector<std::unique_ptr<form_window>> retired_;
};

}  // namespace quendo::win32
