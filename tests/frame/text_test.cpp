/*
 * Tests the platform text helpers: mid, left, right and instr counting from one, UTF-8 conversion
 * in which each byte that is not UTF-8 becomes one lone surrogate and comes back unchanged, and
 * case folding to capitals over the basic plane. Where glibc is present, the folding is checked
 * against its upper-case mapping for every character of the plane.
 */
#include <gtest/gtest.h>

#include <utility>

#ifdef __GLIBC__
#include <locale.h>
#include <wctype.h>
#endif

#include "platform/text.h"

namespace quendo {
namespace {

// Positions count from 1; a start past the end gives an empty result, a length past the end is cut
// short, and instr returns 0 for no match and matches case exactly.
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
    // Searching from position 4 skips the first "c" and finds the second at 6.
    EXPECT_EQ(instr(u"abcabc", u"c", 4), 6);
    EXPECT_EQ(instr(u"abc", u"C"), 0);
}

// The samples include an empty text and a character outside the basic plane, which takes a
// surrogate pair.
TEST(Text, Utf8RoundTripKeepsChineseAndAstralCharacters) {
    const text samples[] = {u"安装完成", u"「开始」菜单", u"plain", u"\U0001F600x", u""};
    for (const auto& s : samples) EXPECT_EQ(from_utf8(to_utf8(s)), s);
    // A fixed byte sequence checks the encoder's output itself, not only the round trip.
    EXPECT_EQ(to_utf8(u"桌面"), "\xE6\xA1\x8C\xE9\x9D\xA2");
}

struct malformed_bytes {
    const char* what;
    std::string bytes;
    text expected;
};

// Each case pairs bytes that are not valid UTF-8 with the lone surrogates they become; the last
// shows that only the stray byte is mapped and the valid sequence after it still decodes.
const malformed_bytes malformed[] = {
    {"a truncated sequence", "a\xE6\xA1z", u"a\xDCE6\xDCA1z"},
    {"a byte never in UTF-8", "\xFF", u"\xDCFF"},
    {"GBK 啊", "\xB0\xA1.txt", u"\xDCB0\xDCA1.txt"},
    {"Latin-1", "caf\xE9", u"caf\xDCE9"},
    {"an overlong slash, never a separator",
     "a\xC0\xAF"
     "b",
     u"a\xDCC0\xDCAF"
     u"b"},
    {"an overlong three-byte form", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},
    {"an encoded surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},
    {"a value above U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    {"a stray continuation before valid text", "\x80\xE6\xA1\x8C", u"\xDC80\u684C"},
};

// Decoding and then encoding again must give back the exact bytes.
TEST(Text, BytesThatAreNotUtf8BecomeOneLoneSurrogateEachAndComeBack) {
    for (const auto& m : malformed) {
        SCOPED_TRACE(m.what);
        EXPECT_EQ(from_utf8(m.bytes), m.expected);
        EXPECT_EQ(to_utf8(from_utf8(m.bytes)), m.bytes);
    }
}

// A lone surrogate other than those from_utf8 makes for bytes is written as the replacement
// character, so these texts do not come back unchanged.
TEST(Text, OtherLoneSurrogatesBecomeTheReplacementCharacter) {
    EXPECT_EQ(to_utf8(u"a\xD800"
                      u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(to_utf8(u"\xDC7F"), "\xEF\xBF\xBD");
    EXPECT_EQ(to_utf8(u"\xDD00"), "\xEF\xBF\xBD");
}

// Folding maps one character to one, so "ß" and "SS" stay different, and characters beyond the
// basic plane are not folded.
TEST(Text, CaseFoldsLettersOfEveryScriptWithCapitalsAndNothingElse) {
    const std::pair<text_view, text_view> same[] = {{u"Program Files", u"PROGRAM files"},
                                                    {u"Ñandú", u"ÑANDÚ"},
                                                    {u"Москва", u"МОСКВА"},
                                                    {u"Über.txt", u"über.txt"},
                                                    {u"λόγος", u"λόγοσ"} /* final sigma */,
                                                    {u"ΑΒΓ", u"αβγ"},
                                                    {u"ＡＢ", u"ａｂ"},
                                                    {u"Ά", u"ά"},
                                                    {u"Ґ", u"ґ"},
                                                    {u"Ạ", u"ạ"},
                                                    {u"Ƀ", u"ƀ"},
                                                    {u"Ա", u"ա"},
                                                    {u"Ⰰ", u"ⰰ"} /* Glagolitic */,
                                                    {u"Ꭰ", u"ꭰ"} /* Cherokee */};
    for (const auto& [a, b] : same)
        EXPECT_TRUE(equal_ignoring_case(a, b)) << to_utf8(a) << " / " << to_utf8(b);
    const std::pair<text_view, text_view> different[] = {
        {u"桌面", u"桌 面"},
        {u"a", u"b"},
        {u"ß", u"SS"},
        {u"\U0001D400", u"\U0001D41A"} /* beyond the plane */};
    for (const auto& [a, b] : different)
        EXPECT_FALSE(equal_ignoring_case(a, b)) << to_utf8(a) << " / " << to_utf8(b);
    // A character without case keeps its value; fold_case on a whole text gives capitals.
    EXPECT_EQ(fold_case(u'÷'), u'÷');
    EXPECT_EQ(fold_case(u"quendocss"), u"QUENDOCSS");
}

// All 65536 code units, surrogates included: folding is idempotent.
TEST(Text, EveryCharacterOfThePlaneFoldsToACapitalThatFoldsToItself) {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const char16_t capital = fold_case(static_cast<char16_t>(c));
        ASSERT_EQ(fold_case(capital), capital) << std::hex << static_cast<unsigned>(c);
    }
}

#ifdef __GLIBC__
// The C library's simple upper-case mapping, from its own copy of the Unicode data.
TEST(Text, EveryLetterOfThePlaneFoldsAsTheUnicodeDataSays) {
    // The test needs the C.UTF-8 locale and stops at once without it.
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    ASSERT_NE(utf8, locale_t{}) << "no C.UTF-8 locale";
    for (wint_t c = 0; c <= 0xFFFF; ++c) {
        // Surrogates are skipped because towupper_l takes whole characters.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const wint_t capital = towupper_l(c, utf8);
        // When the C library's capital lies beyond the plane, fold_case is expected to keep the
        // character, since it cannot leave a single code unit.
        EXPECT_EQ(static_cast<wint_t>(fold_case(static_cast<char16_t>(c))), capital > 0xFFFF ? c : capital)
            << "U+" << std::hex << c;
    }
    // The locale from newlocale is released after the loop.
    freelocale(utf8);
}
#endif

// The tail is compared with the same folding; a text shorter than the tail never matches.
TEST(Text, EndsWithIgnoringCaseTakesTheTailByTheSameRule) {
    EXPECT_TRUE(ends_with_ignoring_case(u"桌面\\Quendo.LNK", u".lnk"));
    EXPECT_TRUE(ends_with_ignoring_case(u"C:\\ÜBER\\", u"über\\"));
    EXPECT_TRUE(ends_with_ignoring_case(u".lnk", u".lnk"));
    EXPECT_FALSE(ends_with_ignoring_case(u"lnk", u".lnk"));  // shorter than the tail
    EXPECT_FALSE(ends_with_ignoring_case(u"Quendo.lnk.txt", u".lnk"));
}

}  // namespace
}  // namespace quendo
