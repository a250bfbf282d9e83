/*
 * Checks how the sandbox reads and writes Windows paths. absolute_path resolves text against a
 * working folder on Z:, and to_text writes a path back. split_last_name splits off the last name,
 * and matches_wildcard compares names to patterns without regard to case. Each test runs a table
 * of inputs and expected results, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include "platform/sandbox/windows_path.h"
#include "platform/wildcard.h"

namespace quendo::sandbox {
namespace {

// The working folder is Z:\tmp\dist, which every relative form below resolves against; its last
// field is true, as for paths written with a trailing backslash.
const windows_path working{u'Z', {u"tmp", u"dist"}, true};

struct path_case {
    const char16_t* path;
    // nullopt marks text that absolute_path must refuse.
    std::optional<windows_path> expected;
};

TEST(WindowsPath, ReadsPathsAsWindowsDoes) {
    // Worked case: "..\\a\\.\\b\\..\\c" starts at Z:\tmp\dist, and .. gives Z:\tmp; then a, .
    // stays, b, and .. drops b again, leaving Z:\tmp\a\c. Refused forms are empty text, a server
    // share, |, ", * and a line break.
    const path_case cases[] = {
        {u"C:\\Program Files\\ZELK_NumBrel\\", windows_path{u'C', {u"Program Files", u"ZELK_NumBrel"}, true}},
        {u"C:\\Program Files\\ZELK_NumBrel", windows_path{u'C', {u"Program Files", u"ZELK_NumBrel"}, false}},
        {u"c:/windows//system32/cmd.exe", windows_path{u'C', {u"windows", u"system32", u"cmd.exe"}, false}},
        {u"C:\\", windows_path{u'C', {}, true}},
        {u"C:", windows_path{u'C', {}, true}},                 // drive-relative, working folder elsewhere
        {u"Z:", windows_path{u'Z', {u"tmp", u"dist"}, true}},  // the working folder of Z:
        {u"Z:QuendoCSS", windows_path{u'Z', {u"tmp", u"dist", u"QuendoCSS"}, false}},
        {u"QuendoCSS", windows_path{u'Z', {u"tmp", u"dist", u"QuendoCSS"}, false}},
        {u"QuendoCSS\\", windows_path{u'Z', {u"tmp", u"dist", u"QuendoCSS"}, true}},
        {u".", windows_path{u'Z', {u"tmp", u"dist"}, true}},
        {u"..\\a\\.\\b\\..\\c", windows_path{u'Z', {u"tmp", u"a", u"c"}, false}},
        {u"C:\\..\\..\\x", windows_path{u'C', {u"x"}, false}},      // never above the root
        {u"\\WINDOWS", windows_path{u'Z', {u"WINDOWS"}, false}},    // the working folder's drive
        {u"C:\\a.\\b  ", windows_path{u'C', {u"a", u"b"}, false}},  // trailing dots and blanks go
        {u"C:\\Documents and Settings\\setup\\桌面",
         windows_path{u'C', {u"Documents and Settings", u"setup", u"桌面"}, false}},
        {u"", std::nullopt},
        {u"\\\\server\\share\\x", std::nullopt},
        {u"C:\\a|b", std::nullopt},
        {u"C:\\a\"b", std::nullopt},
        {u"C:\\*.lnk", std::nullopt},
        {u"C:\\a\nb", std::nullopt},
    };
    // to_utf8 puts the failing path into the message.
    for (const auto& c : cases) EXPECT_EQ(absolute_path(c.path, working), c.expected) << to_utf8(c.path);
}

TEST(WindowsPath, WritesPathsWithoutTrailingBackslashButForRoots) {
    // The folder flag adds no trailing backslash except to a bare drive root.
    EXPECT_EQ(to_text(windows_path{u'C', {u"Program Files", u"x"}, true}), u"C:\\Program Files\\x");
    EXPECT_EQ(to_text(windows_path{u'Z', {}, true}), u"Z:\\");
}

TEST(WindowsPath, SplitsTheLastName) {
    // The split falls after the last backslash, or after a drive colon. With neither, the folder
    // part is empty; a trailing backslash leaves an empty name.
    EXPECT_EQ(split_last_name(u"C:\\a\\Quendo*.lnk"), std::make_pair(text(u"C:\\a\\"), text(u"Quendo*.lnk")));
    EXPECT_EQ(split_last_name(u"Quendo*.lnk"), std::make_pair(text(), text(u"Quendo*.lnk")));
    EXPECT_EQ(split_last_name(u"C:x*"), std::make_pair(text(u"C:"), text(u"x*")));
    EXPECT_EQ(split_last_name(u"C:\\a\\"), std::make_pair(text(u"C:\\a\\"), text()));
}

TEST(WindowsPath, MatchesWildcardsWithoutRegardToCase) {
    // The cases cover * matching nothing, ? taking exactly one character, *.* matching a name
    // without a dot, backtracking in *bc*c, and case folding of Greek and full-width letters.
    struct {
        const char16_t *name, *pattern;
        bool matches;
    } cases[] = {
        {u"QuendoCSS程序.lnk", u"Quendo*.lnk", true},
        {u"quendocss程序.LNK", u"Quendo*.lnk", true},
        {u"Quendo.lnk", u"Quendo*.lnk", true},
        {u"QuendoCSS程序.lnk.bak", u"Quendo*.lnk", false},
        {u"AQuendo.lnk", u"Quendo*.lnk", false},
        {u"a.lnk", u"?.lnk", true},
        {u"ab.lnk", u"?.lnk", false},
        {u"noextension", u"*.*", true},
        {u"x", u"*", true},
        {u"abcabc", u"*bc*c", true},
        {u"ΑΒΓ", u"αβγ", true},
        {u"ＡＢ", u"ａｂ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches_wildcard(c.name, c.pattern), c.matches)
            << to_utf8(c.name) << " " << to_utf8(c.pattern);
}

}  // namespace
}  // namespace quendo::sandbox
