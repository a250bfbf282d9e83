#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/run_lock.h"
#include "platform/win32/services.h"

namespace quendo::win32 {
namespace {

using namespace std::chrono_literals;

// The mutex belongs to a thread: another utility is played by another thread.
bool taken_elsewhere_within(std::chrono::milliseconds timeout) {
    bool taken = false;
    std::thread([&] { taken = windows_services().run_lock()->take_within(timeout); }).join();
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
    std::thread([] { windows_services().run_lock().release()->take(); }).join();  // never released
    EXPECT_TRUE(windows_services().run_lock()->take_within(1000ms));
}

}  // namespace
}  // namespace quendo::win32
