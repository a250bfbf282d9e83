// The settings store's writes to disk during a run: none while the run holds the machine's
// run lock, one when it lets the lock go, so that what the run reports stays recorded
// whatever happens to the machine after, and none more on closing. The process's
// fdatasync calls on the store's files are counted on their way to the C library's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "tests/sandbox/temporary_machine.h"

namespace {
std::atomic<int> writes_to_disk{0};
}  // namespace

extern "C" int fdatasync(int descriptor) {
    std::error_code ec;
    const auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), ec);
    if (file.filename().string().starts_with("registry.sqlite3")) ++writes_to_disk;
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

}  // namespace
}  // namespace quendo::sandbox
