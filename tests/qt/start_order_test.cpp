// The start on a real sandbox machine: the main menu comes first; the settings store is
// neither made nor opened by the utility before the menu is painted.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "platform/sandbox/registry.h"
#include "tests/qt/driver.h"
#include "tests/qt/utility_on_temporary_machine.h"

namespace quendo::testing {
namespace {

namespace fs = std::filesystem;

// Whether this process holds a descriptor of `file`.
bool holds_open(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec) == file) return true;
    }
    return false;
}

TEST(StartOrder, AFirstStartMakesNoStoreBeforeTheMenuIsPainted) {
    utility_on_temporary_machine u(QUENDO_DIST_FOLDER);
    const fs::path store = u.machine_folder() / "registry.sqlite3";
    u.start();
    ASSERT_NE(u.screen.window_of(u"Main"), nullptr);
    EXPECT_FALSE(fs::exists(store)) << "made before the menu was painted";
    // Painted, the registration makes it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(store); }, 20'000));
}

TEST(StartOrder, TheStoreIsNotOpenedBeforeTheMenuIsPainted) {
    utility_on_temporary_machine u(QUENDO_DIST_FOLDER);
    const fs::path store = u.machine_folder() / "registry.sqlite3";
    { sandbox::registry made(store); }
    u.start();
    ASSERT_NE(u.screen.window_of(u"Main"), nullptr);
    EXPECT_FALSE(holds_open(store));
}

}  // namespace
}  // namespace quendo::testing
