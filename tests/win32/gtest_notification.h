// GoogleTest's Notification for the 32-bit build, whose compiler (win32 thread model) has
// no std::mutex for GoogleTest's own: the same, a Windows event. GoogleTest uses it only
// to start threads of its own.
#pragma once

#include "platform/win32/windows_api.h"

namespace testing::internal {

class Notification {
public:
    Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace testing::internal
