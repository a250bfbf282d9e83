// The Win32 front end: a window for every form the runtime shows, the message box, the
// waits (for a program, for the run lock) that keep windows painted, and the message loop.
//
// What of a layout it draws:
//  [X] forms: caption, client size, start-up position (owner: the work area's centre), font
//  [X] labels: caption, alignment, transparency
//  [X] buttons, check boxes (the designed width leaves room for the box only)
//  [X] combo boxes: drop-down list, or with an editable field
//  [X] frames and the controls they contain; frames behind the controls over them
//  [X] fonts: face, size and character set, as the system's fonts have them
//  [X] tab order and the keyboard focus; Enter presses the focused button
//  [ ] graphical style: such buttons are plain push buttons, having no picture
//  [ ] pictures: image areas get no window
//  [ ] mask_colour
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms.h"
#include "platform/win32_front_end/form_window.h"

namespace quendo::win32 {

// The text of the box shown when the utility itself cannot go on (a window the system
// refuses): the reason, a UTF-8 text, after the utility's own words.
text cannot_go_on_message(const std::exception& reason);

class windows_front_end : public front_end, private form_window_owner {
public:
    // `icon`: the windows' icon, owned by the caller.
    windows_front_end(HINSTANCE instance, HICON icon);
    ~windows_front_end() override;

    void refresh(forms& ui) override;
    void show_message(const text& message) override;
    int wait_painting(process& program) override;
    bool take_painting(machine_lock& lock) override;
    // Paints the windows shown, controls and all, then calls `painted` at once.
    void when_painted(std::function<void()> painted) override;

    // Runs the message loop until the forms runtime ends the program; raises again what
    // a window's message failed with.
    void run(forms& ui);

private:
    forms& runtime() override { return *ui_; }
    void changed() override { refresh(*ui_); }
    void failed(std::exception_ptr failure) override;
    // After each dispatched message: what its window failed with, raised here.
    void raise_failure();
    // Waits until `object` is signalled, dispatching every message but input, which is
    // dropped; the result of the wait.
    DWORD wait_dispatching(HANDLE object);
    HWND topmost_window() const;

    HINSTANCE instance_;
    double dpi_;
    forms* ui_ = nullptr;
    std::vector<std::unique_ptr<form_window>> windows_;
    // Windows of closed forms, destroyed on screen; the objects go once no message
    // of theirs is being handled.
    std::vector<std::unique_ptr<form_window>> retired_;
    // The first failure of a window's message, not yet raised again.
    std::exception_ptr failure_;
};

}  // namespace quendo::win32
