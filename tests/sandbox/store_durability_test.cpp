// The settings store's writes to disk during a run: none while the run holds the machine's
// run lock, one when it lets the lock go, so that what the run reports stays recorded
// whatever happens to the machine after, and none more on closing. The process's
// fdatasync calls on the store's files are counted on their way to the C library's, or
// refused as a failing disk refuses them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/faults/unattended_machine.h"
#include "tests/sandbox/headless_utility.h"
#include "tests/sandbox/temporary_machine.h"

namespace {
std::atomic<int> writes_to_disk{0};
std::atomic<bool> disk_refuses{false};
}  // namespace

extern "C" int fdatasync(int descriptor) {
    std::error_code ec;
    const auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), ec);
    if (file.filename().string().starts_with("registry.sqlite3")) {
        ++writes_to_disk;
        if (disk_refuses) {
            errno = EIO;
            return -1;
        }
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    return real(descriptor);
}

namespace quendo::sandbox {
namespace {

TEST(StoreDurability, ARunsChangesReachTheDiskOnceWhenItsLockIsLetGo) {
    testing::temporary_machine machine;
    // A store made and closed, as the start's registration leaves it: its log written back,
    // so that the run's first change starts the log anew.
    machine.services().settings_save(u"ZELK_NumBrel", u"Other", u"path", u"C:\\x\\");
    {
        auto os = machine.services();
        {
            const auto lock = os.run_lock();
            lock->take();
            writes_to_disk = 0;
            for (const char16_t* key : {u"path", u"installed", u"organization", u"username"})
                os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", key, u"1");
            EXPECT_EQ(writes_to_disk, 0) << "while the run holds the lock";
        }
        EXPECT_EQ(writes_to_disk, 1) << "when the run lets the lock go";
    }
    EXPECT_EQ(writes_to_disk, 1) << "on closing the store";
    const auto recorded = machine.services().settings_read_all(u"ZELK_NumBrel", u"QuendoCSS");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->size(), 4u);
}

TEST(StoreDurability, OutsideARunEveryCommitIsAsDurableAsBefore) {
    testing::temporary_machine machine;
    auto os = machine.services();
    { const auto lock = os.run_lock(); }  // made, never taken: no run
    writes_to_disk = 0;
    os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"path", u"C:\\x\\");
    EXPECT_GT(writes_to_disk, 0) << "a new store's log is written to disk as it is made";
}

TEST(StoreDurability, AChangeAfterARunIsWrittenToDiskOnClosing) {
    testing::temporary_machine machine;
    {
        auto os = machine.services();
        {
            const auto lock = os.run_lock();
            lock->take();
            os.settings_save(u"A", u"S", u"k", u"1");
        }
        os.settings_save(u"A", u"S", u"k", u"2");
        writes_to_disk = 0;
    }
    EXPECT_GT(writes_to_disk, 0);
}

// A disk that refuses the store's write as a run lets its lock go: the run's outcome is
// run-time error 75 naming the store, never its completion.
struct DiskRefusingTheStore : ::testing::Test {
    ~DiskRefusingTheStore() override { disk_refuses = false; }

    static void expect_error_75(const text& message, const std::filesystem::path& machine) {
        EXPECT_TRUE(message.starts_with(u"实时错误 '75'")) << to_utf8(message);
        EXPECT_TRUE(message.ends_with(from_utf8((machine / "registry.sqlite3").string())))
            << "names the store's file: " << to_utf8(message);
    }
};

TEST_F(DiskRefusingTheStore, TheInstallFormShowsError75) {
    quendo::testing::sandbox_utility u({"QuendoCSS"});
    u.choose_to_install(u"QuendoCSS");
    disk_refuses = true;
    u.ui.click(u"install", u"btn_go");
    ASSERT_FALSE(u.screen.messages.empty());
    expect_error_75(u.screen.messages.back(), u.t.folder());
}

TEST_F(DiskRefusingTheStore, TheRemovalFormShowsError75) {
    quendo::testing::sandbox_utility u({"QuendoCSS"});
    u.install(u"QuendoCSS");
    u.open_uninstall();
    disk_refuses = true;
    u.remove(0);
    expect_error_75(u.screen.messages.back(), u.t.folder());
}

TEST_F(DiskRefusingTheStore, AnUnattendedInstallExitsWithARunTimeError) {
    quendo::testing::unattended_machine machine;
    disk_refuses = true;
    EXPECT_EQ(machine.run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 4);
    const auto steps = machine.host->steps(u"run.log");
    const auto message =
        std::find_if(steps.rbegin(), steps.rend(), [](const auto& s) { return s.first == u"message"; });
    ASSERT_NE(message, steps.rend());
    expect_error_75(message->second, machine.t.folder());
    EXPECT_NE(
        std::find(steps.begin(), steps.end(),
                  std::pair<text, text>{u"run-time error 75",
                                        u"the disk did not write the store, so what the run recorded may "
                                        u"be lost: check the disk holding the machine folder, then run "
                                        u"again"}),
        steps.end())
        << "the advice is the disk's, not a damaged store's";
    EXPECT_EQ(steps.back().second, u"exit code 4 (run-time error)");
}

}  // namespace
}  // namespace quendo::sandbox
