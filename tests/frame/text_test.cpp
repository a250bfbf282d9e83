#include <gtest/gtest.h>

#include "platform/text.h"

namespace quendo {
namespace {

TEST(Text, PositionsCountFromOne) {
    EXPECT_EQ(mid(u"ComSpec=C:", 8), u"=C:");
    EXPECT_EQ(mid(u"abcdef", 2, 3), u"bcd");
    EXPECT_EQ(mid(u"abc", 4), u"");
    EXPECT_EQ(mid(u"abc", 2, 10), u"bc");
    EXPECT_EQ(left(u"abc", 5), u"abc");
    EXPECT_EQ(left(u"abc", 0), u"");
    EXPECT_EQ(right(u"xcmd.exe", 7), u"cmd.exe");
    EXPECT_EQ(right(u"ab", 7), u"ab");
    EXPECT_EQ(instr(u"a\\Program Files\\b", u"\\Program Files\\"), 2);
    EXPECT_EQ(instr(u"abcabc", u"c", 4), 6);
    EXPECT_EQ(instr(u"abc", u"C"), 0);
}

TEST(Text, Utf8RoundTripKeepsChineseAndAstralCharacters) {
    const text samples[] = {u"安装完成", u"「开始」菜单", u"plain", u"\U0001F600x", u""};
    for (const auto& s : samples) EXPECT_EQ(from_utf8(to_utf8(s)), s);
    EXPECT_EQ(to_utf8(u"桌面"), "\xE6\xA1\x8C\xE9\x9D\xA2");
}

TEST(Text, BrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(from_utf8("a\xE6\xA1z"), u"a\uFFFDz");
    EXPECT_EQ(from_utf8("\xFF"), u"\uFFFD");
}

}  // namespace
}  // namespace quendo
