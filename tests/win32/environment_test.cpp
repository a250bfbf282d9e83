/*
 * Checks how windows_services exposes the process environment and a few system facts: numbered
 * entries through env_entry, values by name through env_value, the system and program folders, and
 * the date and time texts. all_entries walks env_entry from 1 up to the first empty text, so every
 * listing here relies on an empty text marking the end. Tests that set a variable remove it again
 * before they end, so later tests see the environment as it was.
 */
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "platform/win32/windows_api.h"
#include "platform/win32/services.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

// Asks for entries 1, 2, 3 and so on, and stops at the first empty text. Numbering starts at 1.
std::vector<text> all_entries(services& os) {
    std::vector<text> entries;
    for (long n = 1;; ++n) {
        text entry = os.env_entry(n);
        if (entry.empty()) return entries;
        entries.push_back(std::move(entry));
    }
}

// Run by the test command under the 64-bit loader with a controlled environment that
// ends in QUENDO_ORDER_Z, QUENDO_ORDER_A, QUENDO_ORDER_M, in that (unsorted) order.
TEST(EnvironmentOrder, EntriesComeInTheBlocksOwnOrder) {
    windows_services os;
    const auto entries = all_entries(os);
    std::vector<text> ours;
    for (const auto& e : entries)
        if (e.starts_with(u"QUENDO_ORDER_")) ours.push_back(e);
    // Each entry text is kept whole, with every '=' after the name, so QUENDO_ORDER_A=2=two
    // arrives as one entry.
    EXPECT_EQ(ours, (std::vector<text>{u"QUENDO_ORDER_Z=1", u"QUENDO_ORDER_A=2=two", u"QUENDO_ORDER_M=三"}));
}

TEST(Environment, EntriesAreNameEqualsValueAndEndWithEmptyTexts) {
    SetEnvironmentVariableW(L"QUENDO_VALUE", L"C:\\中文 路径=x");
    windows_services os;
    const auto entries = all_entries(os);
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(std::find(entries.begin(), entries.end(), u"QUENDO_VALUE=C:\\中文 路径=x"), entries.end());
    // One past the last entry, far past it, and 0 must all give an empty text, so a caller can
    // stop at the first empty text without going wrong.
    const long past_last = static_cast<long>(entries.size()) + 1;
    EXPECT_EQ(os.env_entry(past_last), u"");
    EXPECT_EQ(os.env_entry(past_last + 100), u"");
    EXPECT_EQ(os.env_entry(0), u"");
    SetEnvironmentVariableW(L"QUENDO_VALUE", nullptr);
}

TEST(Environment, PerDriveWorkingFoldersAreNotEntries) {
    // Names that begin with '=', such as =Q:, hold per-drive working folders in the environment
    // block, and env_entry must leave them out.
    SetEnvironmentVariableW(L"=Q:", L"Q:\\somewhere");
    windows_services os;
    for (const auto& e : all_entries(os)) EXPECT_NE(e.front(), u'=') << to_utf8(e);
    SetEnvironmentVariableW(L"=Q:", nullptr);
}

TEST(Environment, ValuesByName) {
    windows_services os;
    // 5000 characters is far beyond MAX_PATH, so this checks that env_value returns a long value
    // in full.
    const std::wstring long_value(5000, L'长');
    SetEnvironmentVariableW(L"QUENDO_LONG", long_value.c_str());
    EXPECT_EQ(os.env_value(u"QUENDO_LONG"), text(5000, u'长'));
    // An unset name gives an empty text, not an error.
    EXPECT_EQ(os.env_value(u"QUENDO_NOT_SET"), u"");
    EXPECT_EQ(os.env_value(u"comspec"), os.env_value(u"ComSpec")) << "names ignore case";
    EXPECT_TRUE(os.env_value(u"ComSpec").ends_with(u"cmd.exe"));
    SetEnvironmentVariableW(L"QUENDO_LONG", nullptr);
}

TEST(SystemFolder, IsWhatWindowsNames) {
    windows_services os;
    wchar_t expected[MAX_PATH];
    // GetSystemDirectoryW returns the length without the terminator, and from_wide takes that as
    // the text's size.
    const UINT length = GetSystemDirectoryW(expected, MAX_PATH);
    EXPECT_EQ(os.system_folder(), from_wide(expected, length));
    // substr(1) drops the drive letter, so any drive passes as long as the rest is
    // :\windows\system32, compared without case.
    EXPECT_TRUE(equal_ignoring_case(os.system_folder().substr(1), u":\\windows\\system32"));
}

TEST(ProgramFolder, IsTheFolderOfTheExecutableWithoutATrailingBackslash) {
    windows_services os;
    const text folder = os.app_folder();
    EXPECT_EQ(folder, testing::test_program_folder());
    EXPECT_NE(folder.back(), u'\\');
    EXPECT_TRUE(os.path_exists(folder + u"\\binding_tests.exe"));
}

TEST(Clock, DateAndTimeInFixedForm) {
    windows_services os;
    const std::string date = to_utf8(os.date_text()), time = to_utf8(os.time_text());
    // The pattern allows months 01 to 12, days 01 to 31 and hours 00 to 23. It does not check that
    // the day fits the month.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]))"))) << date;
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)"))) << time;
}

}  // namespace
}  // namespace quendo::win32
