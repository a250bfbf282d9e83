#include <gtest/gtest.h>

#include "platform/message_lines.h"

namespace quendo {
namespace {

int characters(text_view line) { return static_cast<int>(line.size()); }

TEST(MessageLines, BreakOnlyAtLineBreaksOrAfterABackslashKeepingTheIndent) {
    struct wrapping {
        const char16_t* message;
        int max_width;
        const char16_t* shown;
    };
    const wrapping cases[] = {
        {u"安装完成", 4, u"安装完成"},
        // The blank in "Program Files" is no place to break; the last backslash that fits is.
        {u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", 20,
         u"C:\\Program Files\\\r\nZELK_NumBrel\\Quendo\\\r\nQuendoCSB\\"},
        // The indent starts every continuation line.
        {u"   C:\\aaaa\\bbbb\\cccc", 12, u"   C:\\aaaa\\\r\n   bbbb\\cccc"},
        // A trailing backslash stays on its line: no lone "\".
        {u"C:\\Program Files\\", 10, u"C:\\\r\nProgram Files\\"},
        // A piece wider than the box breaks after its first backslash all the same.
        {u"C:\\VeryLongFolderName\\x", 5, u"C:\\\r\nVeryLongFolderName\\\r\nx"},
        // Without a backslash a line stays whole, however wide.
        {u"a line with blanks and no backslash", 8, u"a line with blanks and no backslash"},
        // Each line of the message on its own; its own breaks stay.
        {u"已经卸载\r\n\r\n  C:\\ab\\cd", 8, u"已经卸载\r\n\r\n  C:\\ab\\\r\n  cd"},
        {u"", 3, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.message));
        EXPECT_EQ(wrap_message(c.message, c.max_width, characters), c.shown);
    }
}

}  // namespace
}  // namespace quendo
