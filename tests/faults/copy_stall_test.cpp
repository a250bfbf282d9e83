// A copy that makes no progress is given up: the run says so in its own message, makes no
// shortcut, and clears the package box; the record stays, so that the uninstaller can
// remove what was copied. The bound is five minutes unless the environment sets another.
#include <gtest/gtest.h>

#include "installer/copy_stall.h"
#include "tests/installer/installer_fixture.h"

namespace quendo {
namespace {

using testing::install_fixture;

const text installed = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";

TEST(CopyStall, ACopyWithoutProgressIsGivenUpWithItsOwnMessage) {
    install_fixture f({u"QuendoCSS"});
    f.u.os.watched_programs_stalling = 1;
    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{u"软件包复制停滞，已停止，安装未完成（300 秒内没有写入任何文件）"});
    EXPECT_EQ(f.u.os.calls_of(u"run_watched"), std::vector<text>{u"run_watched " + installed + u" 300"});
    EXPECT_EQ(f.u.os.calls_of(u"give_up").size(), 1u);
    EXPECT_TRUE(f.u.os.shortcuts.empty());
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(f.control(u"btn_quit").enabled);
    EXPECT_FALSE(f.u.os.settings.empty());
}

struct bound_case {
    const char* value;
    long long seconds;
};

const bound_case bound_cases[] = {
    {"", 300},
    {"5", 5},
    {"00012", 12},
    {"86400", 86400},
    // Not taken: the five minutes stand.
    {"0", 300},
    {"86401", 300},
    {"-5", 300},
    {"5s", 300},
    {" 5", 300},
    {"999999", 300},
};

TEST(CopyStall, TheEnvironmentSetsAnotherBound) {
    for (const auto& c : bound_cases) {
        SCOPED_TRACE(c.value);
        install_fixture f({u"QuendoCSS"});
        if (*c.value) f.u.os.environment.push_back(u"QUENDO_COPY_STALL_SECONDS=" + from_utf8(c.value));
        EXPECT_EQ(copy_stall_bound(f.u.os), std::chrono::seconds(c.seconds));
    }
}

}  // namespace
}  // namespace quendo
