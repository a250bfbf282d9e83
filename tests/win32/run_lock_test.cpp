#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/run_lock.h"
#include "platform/win32/services.h"
#include "platform/win32/windows_api.h"
#include "tests/win32/scratch_folder.h"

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

TEST(RunLock, FreeOnceReleasedWhileItsHolderLives) {
    windows_services os;
    auto held = os.run_lock();
    held->take();
    held->release();
    EXPECT_TRUE(taken_elsewhere_within(0ms));
    held->release();  // not held: nothing to let go
    EXPECT_TRUE(held->take_within(0ms)) << "taken again";
    EXPECT_FALSE(taken_elsewhere_within(0ms));
}

// Any account may make a named mutex first, with a DACL that lets nobody open it: the
// lock is no such object.
TEST(RunLock, AMutexOfItsOldNameMadeFirstWithAnEmptyDaclBlocksNothing) {
    ACL empty;
    ASSERT_TRUE(InitializeAcl(&empty, sizeof empty, ACL_REVISION));
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const kernel_handle squatted(CreateMutexW(&attributes, TRUE, L"Global\\Quendo Setup run"));
    ASSERT_TRUE(squatted);
    EXPECT_TRUE(windows_services().run_lock()->take_within(0ms));
}

// A lock file that cannot be opened for another reason than another holder (here a
// folder in its place; on Windows, an account that may not write the Windows folder).
TEST(RunLock, ALockFileThatCannotBeOpenedIsARunTimeError) {
    testing::scratch_folder scratch;
    ASSERT_TRUE(CreateDirectoryW(wide(scratch / text(run_lock_file_name)), nullptr));
    windows_run_lock lock(scratch.path());
    try {
        lock.take_within(0ms);
        ADD_FAILURE() << "taken";
    } catch (const run_time_error& e) {
        EXPECT_EQ(e.number(), 70);
    }
}

// The file is held without sharing: nothing else can open it while a run holds it, and
// it goes when the run lets it go.
TEST(RunLock, TheLockFileIsHeldWithoutSharingAndGoesWithItsHolder) {
    testing::scratch_folder scratch;
    const text file = scratch / text(run_lock_file_name);
    {
        windows_run_lock lock(scratch.path());
        ASSERT_TRUE(lock.take_within(0ms));
        const kernel_handle reader(CreateFileW(wide(file), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(reader);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(windows_run_lock(scratch.path()).take_within(300ms));
    }
    EXPECT_EQ(GetFileAttributesW(wide(file)), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace quendo::win32
