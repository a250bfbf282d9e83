/*
 * Checks two path rules of the model against tables of folder_case rows. is_absolute_path accepts
 * a drive letter with a separator, or a network share with both server and share, using either
 * slash. It refuses rooted, relative, drive-relative, device and long-name forms.
 * is_removable_installation_folder accepts only an absolute drive path that ends in the two
 * product levels, then the given edition, then exactly one backslash. It refuses dot levels,
 * control characters, and shell and wildcard characters anywhere in the path. A failing row is
 * reported by its what text.
 */
#include <gtest/gtest.h>

#include "model/command_line.h"
#include "model/recorded_folder_check.h"

namespace quendo {
namespace {

// One table row: the path given and whether the check under test should accept it. In the
// AbsolutePath table the removable field means "is absolute".
struct folder_case {
    const char* what;
    text folder;
    bool removable;
};

// Windows reads "/" as a separator as well as "\\": the sandbox binding resolves such a
// path, and the logic takes it as the same place.
TEST(AbsolutePath, IsADriveAndASeparatorOrANetworkShare) {
    // "C:" alone and "C:x" lack a separator after the drive, and "\\server\" has no share. The
    // "\\.\" and "\\?\" prefixes are refused even though they begin like a share.
    const folder_case cases[] = {
        {"a drive", u"C:\\Program Files\\", true},
        {"a drive and a slash", u"C:/Program Files/", true},
        {"a network share with slashes", u"//server/share/ZELK_NumBrel/", true},
        {"a device name with slashes", u"//./C:/x", false},
        {"rooted on the working drive, with a slash", u"/ZELK_Numbrel/Quendo/", false},
        {"a drive's root", u"d:\\", true},
        {"a network share", u"\\\\server\\share\\ZELK_NumBrel\\", true},
        {"a network share's root", u"\\\\server\\share", true},
        {"empty", u"", false},
        {"rooted on the working drive", u"\\ZELK_Numbrel\\Quendo\\", false},
        {"relative", u"ZELK_Numbrel\\Quendo\\", false},
        {"drive-relative", u"C:ZELK_Numbrel\\", false},
        {"a drive alone", u"C:", false},
        {"no letter", u"1:\\x", false},
        {"a server without a share", u"\\\\server\\", false},
        {"no server", u"\\\\\\share\\", false},
        {"a device name", u"\\\\.\\C:\\x", false},
        {"a long name prefix", u"\\\\?\\C:\\x", false},
    };
    // A slash counts as a separator: "//server/share/" is a share, while "/..." is rooted on the
    // working drive like "\...".
    for (const auto& c : cases) EXPECT_EQ(is_absolute_path(c.folder), c.removable) << c.what;
}

TEST(RecordedFolderCheck, TakesOnlyAnAbsoluteFolderOfTheEditionUnderTheProductPath) {
    // The match ignores letter case and allows any levels, non-ASCII ones included, between the
    // drive and the product path. "." and ".." are refused as whole levels, even between forward
    // slashes, while dots inside a name such as "a..b" or ".x" are allowed. A network share is
    // absolute but still refused here.
    const folder_case cases[] = {
        {"as the install side records it", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", true},
        {"letters in any case", u"d:\\PROGRAM FILES\\zelk_numbrel\\QUENDO\\quendocsb\\", true},
        {"right under the drive", u"C:\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", true},
        {"another Program Files, Chinese names", u"E:\\程序文件\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", true},
        {"dots inside a name", u"C:\\a..b\\.x\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", true},
        {"empty", u"", false},
        {"the marker", u"*****", false},
        {"relative", u"ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"rooted without a drive", u"\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"drive-relative", u"C:ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"network share", u"\\\\server\\share\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"no letter before the colon", u"1:\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"no trailing backslash", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSB", false},
        {"two trailing backslashes", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSB\\\\", false},
        {"another edition's folder", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM\\", false},
        {"the product folder", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\", false},
        {"the system folder", u"C:\\WINDOWS\\", false},
        {"a drive", u"C:\\", false},
        {"longer last level", u"C:\\ZELK_NumBrel\\Quendo\\xQuendoCSB\\", false},
        {"double quote", u"C:\\a\" & rd C:\\ \"\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"percent", u"C:\\%WINDIR%\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"line break", u"C:\\a\r\nrd C:\\\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"tab", u"C:\\a\tb\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"NUL", text(u"C:\\a") + u'\0' + u"b\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"DEL", u"C:\\a\x7f\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"C1 control", u"C:\\a\x85\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"<", u"C:\\a<b\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {">", u"C:\\a>b\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"|", u"C:\\a|b\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"*", u"C:\\*\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {"?", u"C:\\a?\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {".. level", u"C:\\WINDOWS\\..\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {". level", u"C:\\.\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {".. after the product path",
         u"C:\\ZELK_NumBrel\\Quendo\\QuendoCSB\\..\\..\\..\\ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
        {".. between slashes", u"C:\\WINDOWS/../ZELK_NumBrel\\Quendo\\QuendoCSB\\", false},
    };
    // The edition is passed on its own, so another edition's folder under the same product path is
    // refused. The product folder alone is refused too.
    for (const auto& c : cases)
        EXPECT_EQ(is_removable_installation_folder(c.folder, u"QuendoCSB"), c.removable) << c.what;
}

}  // namespace
}  // namespace quendo
