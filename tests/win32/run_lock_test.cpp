#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/run_lock.h"
#include "platform/win32/services.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {
namespace {

using namespace std::chrono_literals;

// The mutex belongs to a thread: another utility is played by another thread. A Windows
// thread, as the 32-bit build's compiler (win32 thread model) has no std::thread.
DWORD WINAPI run_job(void* job) {
    (*static_cast<std::function<void()>*>(job))();
    return 0;
}

void in_another_thread(std::function<void()> job) {
    HANDLE thread = CreateThread(nullptr, 0, run_job, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

bool taken_elsewhere_within(std::chrono::milliseconds timeout) {
    bool taken = false;
    in_another_thread([&] { taken = windows_services().run_lock()->take_within(timeout); });
    return taken;
}

TEST(RunLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    windows_services os;
    auto held = os.run_lock();
    held->take();
    EXPECT_FALSE(taken_elsewhere_within(0ms));
    EXPECT_FALSE(taken_elsewhere_within(20ms));
    EXPECT_TRUE(held->take_within(0ms)) << "held already";
    held.reset();
    EXPECT_TRUE(taken_elsewhere_within(0ms));
}

TEST(RunLock, AHolderThatEndedWithoutReleasingLeavesItToTheWaiter) {
    in_another_thread([] { windows_services().run_lock().release()->take(); });  // never released
    EXPECT_TRUE(windows_services().run_lock()->take_within(1000ms));
}

}  // namespace
}  // namespace quendo::win32
