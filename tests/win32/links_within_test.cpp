#include <gtest/gtest.h>

#include <algorithm>

#include "model/command_line.h"
#include "platform/win32/services.h"
#include "platform/win32/windows_api.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

using testing::is_file;
using testing::is_folder;

// The folder that holds "outside\kept.txt" and "installed\bin\QuendoCSS.exe", with a
// link to "outside" at "installed\FormPaper\linked folder" (made beforehand by the
// test's set-up, from Linux: wine shows it as a reparse point).
TEST(LinksWithin, EachLinkGoesOrIsGivenBackAndWhatItPointsToStays) {
    windows_services os;
    const text folder = os.env_value(u"QUENDO_LINKS_WITHIN_FOLDER");
    ASSERT_FALSE(folder.empty());
    const text installed = folder + u"\\installed\\";
    const text link = installed + u"FormPaper\\linked folder";
    ASSERT_TRUE(is_file(link + u"\\kept.txt")) << "the link leads outside";
    // A folder that is itself a link is given back whole; a missing one holds nothing.
    EXPECT_EQ(os.remove_links_within(link), std::vector<text>{link});
    EXPECT_EQ(os.remove_links_within(folder + u"\\missing\\"), std::vector<text>{});

    // Windows removes the link itself; wine removes no link of the file system beneath
    // its drives, and gives it back.
    const auto left = os.remove_links_within(installed);
    EXPECT_TRUE(left.empty() ? !is_folder(link) : left == std::vector<text>{link}) << to_utf8(link);
    EXPECT_TRUE(is_file(installed + u"bin\\QuendoCSS.exe"));
    EXPECT_TRUE(is_file(folder + u"\\outside\\kept.txt"));
    if (!left.empty()) return;
    // What rd then walks holds no way out.
    ASSERT_EQ(os.run_hidden(command_prefix(os) + u" rd " + quoted(installed) + u" /s /q")->wait(), 0);
    EXPECT_FALSE(is_folder(installed));
    EXPECT_TRUE(is_file(folder + u"\\outside\\kept.txt"));
}

}  // namespace
}  // namespace quendo::win32
