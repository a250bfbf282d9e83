#include "platform/win32_front_end/busy_feedback.h"

namespace quendo::win32 {

busy_feedback::busy_feedback(HWND window)
    : window_(window),
      wait_cursor_(LoadCursorW(nullptr, IDC_WAIT)),
      previous_cursor_(SetCursor(wait_cursor_)) {
    // Windows XP and Vista have no such taskbar; where creating it fails, the cursor alone shows.
    if (!window_ ||
        FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                taskbar_.put_void())) ||
        FAILED(taskbar_->HrInit()) || FAILED(taskbar_->SetProgressState(window_, TBPF_INDETERMINATE)))
        taskbar_.reset();
}

busy_feedback::~busy_feedback() {
    if (taskbar_) taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
    SetCursor(previous_cursor_);
}

void busy_feedback::show_cursor() const { SetCursor(wait_cursor_); }

}  // namespace quendo::win32
