// The machine's registry: names without regard to case, values in the order written,
// two writers at once, and a writer killed in the middle.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/run_time_error.h"
#include "platform/sandbox/registry.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/held_write_lock.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using testing::temporary_machine;

// Roots are accepted in full or abbreviated, in any case, and one trailing backslash is dropped.
// An unknown root, an empty component such as the one between two backslashes, or empty text gives
// nullopt.
TEST(KeyPath, ReadsRootsAndTheirAbbreviations) {
    const key_path settings{u"HKEY_CURRENT_USER", u"Software", u"VB and VBA Program Settings"};
    EXPECT_EQ(parse_key_path(u"HKCU\\Software\\VB and VBA Program Settings"), settings);
    EXPECT_EQ(parse_key_path(u"hkey_current_user\\Software\\VB and VBA Program Settings\\"), settings);
    EXPECT_EQ(parse_key_path(u"HKLM"), key_path{u"HKEY_LOCAL_MACHINE"});
    EXPECT_EQ(parse_key_path(u"HKXX\\Software"), std::nullopt);
    EXPECT_EQ(parse_key_path(u"HKCU\\\\Software"), std::nullopt);
    EXPECT_EQ(parse_key_path(u""), std::nullopt);
    EXPECT_EQ(to_text(settings), u"HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings");
}

TEST(Registry, NamesCompareWithoutCaseAndValuesKeepTheirOrder) {
    temporary_machine t;
    fs::create_directories(t.folder());
    registry r(t.folder() / "registry.sqlite3");
    const key_path key{u"HKEY_CURRENT_USER", u"Software", u"App", u"Section"};
    EXPECT_EQ(r.values(key), std::nullopt);
    r.set_value(key, u"b", u"1");
    r.set_value(key, u"a", u"2");
    r.set_value(key, u"组织", u"考试中心");
    // The path and the value name differ from the first write only in case, so "B" overwrites "b"
    // in place: the value keeps the name "b" and its first position, and its data becomes "3".
    r.set_value({u"HKEY_CURRENT_USER", u"SOFTWARE", u"app", u"SECTION"}, u"B", u"3");
    const std::vector<registry_value> expected{
        {u"b", u"REG_SZ", u"3"}, {u"a", u"REG_SZ", u"2"}, {u"组织", u"REG_SZ", u"考试中心"}};
    EXPECT_EQ(r.values(key), expected);
    // stored_path gives each key in the case it was first written with, whatever case the query
    // uses.
    EXPECT_EQ(r.stored_path({u"HKEY_CURRENT_USER", u"software", u"APP"}),
              (key_path{u"HKEY_CURRENT_USER", u"Software", u"App"}));
    r.set_value({u"HKEY_CURRENT_USER", u"Software", u"App", u"Other"}, u"x", u"y");
    // "Other" is listed before "Section" although it was written later, so subkeys do not come
    // back in the order they were written, as values do.
    EXPECT_EQ(r.subkeys({u"HKEY_CURRENT_USER", u"Software", u"App"}),
              (std::vector<text>{u"Other", u"Section"}));

    // Value names match without regard to case, and the result is true only when a value was
    // actually removed.
    EXPECT_TRUE(r.delete_value(key, u"A"));
    EXPECT_FALSE(r.delete_value(key, u"A"));
    EXPECT_EQ(r.values(key)->size(), 2u);
    // Deleting App takes its whole subtree, so Section's values are gone and Software is left with
    // no subkeys; a second delete finds nothing and returns false.
    EXPECT_TRUE(r.delete_key({u"HKEY_CURRENT_USER", u"Software", u"APP"}));
    EXPECT_EQ(r.values(key), std::nullopt);
    EXPECT_EQ(r.subkeys({u"HKEY_CURRENT_USER", u"Software"}), std::vector<text>{});
    EXPECT_FALSE(r.delete_key({u"HKEY_CURRENT_USER", u"Software", u"App"}));
}

TEST(Registry, TextsFromNamesThatAreNotUtf8ComeBackUnchanged) {
    temporary_machine t;
    fs::create_directories(t.folder());
    // These byte strings are not valid UTF-8. They are used as both name and data, and each must
    // read back equal to the text that was written.
    const text gbk_folder = u"Z:\\pkg\\" + from_utf8("\xB0\xB2\xD7\xB0"),
               other = u"Z:\\pkg\\" + from_utf8("\xC8\xAB");
    registry r(t.folder() / "registry.sqlite3");
    r.set_value({u"HKEY_CURRENT_USER", u"App"}, gbk_folder, gbk_folder);
    r.set_value({u"HKEY_CURRENT_USER", u"App"}, other, other);
    EXPECT_EQ(r.values({u"HKEY_CURRENT_USER", u"App"}),
              (std::vector<registry_value>{{gbk_folder, u"REG_SZ", gbk_folder}, {other, u"REG_SZ", other}}));
}

TEST(Registry, ReadersNeverWaitForAWriterAndAWriterGivesUpWithError75) {
    temporary_machine t;
    fs::create_directories(t.folder());
    const fs::path file = t.folder() / "registry.sqlite3";
    const key_path key{u"HKEY_CURRENT_USER", u"Software", u"App", u"QuendoCSS"};
    registry(file).set_value(key, u"path", u"C:\\x\\");

    // This holds an immediate transaction on its own connection until the end of the test, so only
    // writers are shut out.
    held_write_lock writer(file);
    registry reader(file);  // opening an existing store writes nothing
    EXPECT_EQ(reader.values(key), (std::vector<registry_value>{{u"path", u"REG_SZ", u"C:\\x\\"}}));
    EXPECT_EQ(reader.subkeys({u"HKEY_CURRENT_USER", u"Software", u"App"}), std::vector<text>{u"QuendoCSS"});
    // A change waits a few seconds for the writer, then gives up.
    try {
        // This write waits on the held lock, then throws instead of returning.
        reader.set_value(key, u"path", u"C:\\y\\");
        ADD_FAILURE() << "written under another writer's lock";
    } catch (const run_time_error& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_EQ(e.advice(),
                  u"another program kept the store busy for more than 5 s: let it end, then run again");
    }
}

// Found: a damaged store gave run-time error 75 without naming a file, and no re-run
// could repair it.
TEST(Registry, ADamagedStoreFailsWithError75NamingItsFile) {
    temporary_machine t;
    fs::create_directories(t.folder());
    const fs::path file = t.folder() / "registry.sqlite3";
    // 4096 bytes of 'x' are not a valid store, so the first write must fail and not overwrite the
    // file.
    quendo::testing::write_file(file, std::string(4096, 'x'));
    try {
        registry(file).set_value({u"HKEY_CURRENT_USER", u"Software"}, u"a", u"b");
        ADD_FAILURE() << "a damaged store was written";
    } catch (const run_time_error& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_NE(e.description().find(from_utf8(file.string())), text::npos) << to_utf8(e.description());
        // What to do is for the log; the windows show the error's own text.
        EXPECT_NE(e.advice().find(u"restore it from a backup"), text::npos) << to_utf8(e.advice());
        // The text shown to the user is built from the description only, so the backup advice must
        // not appear in it.
        EXPECT_EQ(run_time_error_message(e).find(u"backup"), text::npos);
    }
}

// Runs `work` in a child process; its exit status.
pid_t in_child(const std::function<void()>& work) {
    // After the fork the child runs work and ends with _exit: 1 if work threw anything, 0
    // otherwise. _exit keeps the child from running the parent's test teardown. The parent gets
    // the pid, and status_of turns it into a status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return pid;
}

int status_of(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 stands for a child that did not exit normally, such as one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Registry, TwoProcessesWritingAtOnceBothSucceed) {
    temporary_machine t;
    fs::create_directories(t.folder());
    const fs::path file = t.folder() / "registry.sqlite3";
    // Opening the store here makes the file before either child opens it.
    registry made{file};
    auto writer = [&](const text& section) {
        return in_child([&, section] {
            registry r(file);
            for (int i = 0; i < 300; ++i)
                r.set_value({u"HKEY_CURRENT_USER", u"Software", u"App", section}, u"v" + decimal(i),
                            decimal(i));
        });
    };
    // Both children are started before either is waited on, so their 300 writes each overlap. An
    // exit of 0 means that no set_value in that child threw.
    const pid_t a = writer(u"QuendoCSS"), b = writer(u"QuendoEnB");
    EXPECT_EQ(status_of(a), 0);
    EXPECT_EQ(status_of(b), 0);
    registry r(file);
    EXPECT_EQ(r.values({u"HKEY_CURRENT_USER", u"Software", u"App", u"QuendoCSS"})->size(), 300u);
    EXPECT_EQ(r.values({u"HKEY_CURRENT_USER", u"Software", u"App", u"QuendoEnB"})->size(), 300u);
}

TEST(Registry, AWriterKilledMidWayLosesNothingWrittenBefore) {
    temporary_machine t;
    fs::create_directories(t.folder());
    const fs::path file = t.folder() / "registry.sqlite3";
    const key_path kept{u"HKEY_CURRENT_USER", u"Kept"}, busy{u"HKEY_CURRENT_USER", u"Busy"};
    registry(file).set_value(kept, u"path", u"C:\\x\\");
    // The writer says on a pipe when it is well under way; it is killed then.
    int under_way[2];
    ASSERT_EQ(::pipe(under_way), 0);
    const pid_t writer = in_child([&] {
        ::close(under_way[0]);
        registry r(file);
        for (int i = 0;; ++i) {
            r.set_value(busy, u"v" + decimal(i), decimal(i));
            // The child signals once, after its 51st value (i is 50), and keeps on writing until
            // it is killed. If the write fails it returns, which exits with 0.
            if (i == 50 && ::write(under_way[1], "w", 1) != 1) return;
        }
    });
    ::close(under_way[1]);
    char signal_byte = 0;
    EXPECT_EQ(::read(under_way[0], &signal_byte, 1), 1);
    ::close(under_way[0]);
    ::kill(writer, SIGKILL);
    // This reaps the killed child; its status would be -1 and is not needed.
    status_of(writer);

    registry r(file);
    EXPECT_EQ(r.values(kept), (std::vector<registry_value>{{u"path", u"REG_SZ", u"C:\\x\\"}}));
    // What the writer finished is there, in order, with no gap.
    const auto written = r.values(busy).value_or(std::vector<registry_value>{});
    EXPECT_GT(written.size(), 0u);
    // Value i must hold decimal(i), so with 60 values the data run "0" to "59". A lost or torn
    // write would break that run of numbers.
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i].data, decimal(static_cast<long long>(i)));
    // The write succeeds, so the killed writer left no lock behind.
    r.set_value(busy, u"after", u"ok");  // and the file takes new writes
}

}  // namespace
}  // namespace quendo::sandbox
