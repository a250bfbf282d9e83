// A few bad installation records on a real sandbox machine, beside a real installation
// and a folder of someone else's: the removals leave that folder and the other edition
// alone, and no command the machine ran names it or anything outside the product.
#include <gtest/gtest.h>

#include <sstream>

#include "model/editions.h"
#include "tests/faults/removal_safety.h"
#include "tests/sandbox/headless_utility.h"
#include "tests/uninstaller/uninstall_fixture.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::everything;
using testing::sandbox_utility;
using testing::write_file;

// The three folder levels an edition's folder ends with: 31 characters, counting both outer
// backslashes.
const text edition_tail = u"\\ZELK_NumBrel\\Quendo\\QuendoCSM\\";

struct bad_record {
    const char* what;
    text folder;
    text message;
    bool edition_folder_links_to_data = false;
};

// The message expected after removing QuendoCSM while leaving `folder`: the removal line, then a
// line naming the folder and the reason, by default the one for a folder that is not the
// product's.
text left_alone(const text& folder, const text& why = u"不是本软件的安装文件夹") {
    return u"         QuendoCSM已经卸载\r\n未删除文件夹 " + folder + u"：" + why;
}

// The removal commands of the machine's log.
std::vector<text> removal_commands(const std::string& log) {
    // Matches every rd started through cmd, wherever it appears in a log line, and keeps the
    // command from there to the line's end.
    const std::string rd = "\"C:\\WINDOWS\\system32\\cmd.exe\" /d /c rd ";
    std::vector<text> commands;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find(rd); at != std::string::npos)
            commands.push_back(from_utf8(line.substr(at)));
    return commands;
}

const bad_record bad_records[] = {
    {"quote", u"C:\\Data\" \"C:\\Program Files" + edition_tail,
     left_alone(u"C:\\Data\" \"C:\\Program Files" + edition_tail)},
    {"percent", u"C:\\%WINDIR%\\..\\Data" + edition_tail,
     left_alone(u"C:\\%WINDIR%\\..\\Data" + edition_tail)},
    {"dot-dot", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\",
     left_alone(u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\")},
    {"line break", u"C:\\Data\r\n" + edition_tail, left_alone(u"C:\\Data\r\n" + edition_tail)},
    // From the working folder, the distribution folder, this is C:\Data.
    {"relative", u"..\\machine\\drive_c\\Data\\", left_alone(u"..\\machine\\drive_c\\Data\\")},
    {"1,000 characters", u"C:\\" + text(1000 - 3 - edition_tail.size(), u'a') + edition_tail,
     u"         QuendoCSM已经卸载"},
    {"the edition folder is a link to another folder", u"C:\\Program Files" + edition_tail,
     left_alone(u"C:\\Program Files" + edition_tail, u"路径中有链接，不是本软件的安装文件夹"), true},
};

TEST(BadRecordsOnAMachine, OnlyTheProductIsRemoved) {
    for (const auto& r : bad_records) {
        SCOPED_TRACE(r.what);
        sandbox_utility u{"QuendoEnS"};
        u.install(u"QuendoEnS");
        const fs::path data = u.t.drive_c() / "Data";
        write_file(data / "keep.txt", "kept");
        // For the link case, the edition folder under the real product folder becomes a directory
        // link to Data, so the usual recorded path leads into the other folder.
        if (r.edition_folder_links_to_data) fs::create_directory_symlink(data, u.product() / "QuendoCSM");
        // The record is written straight into the settings store, so QuendoCSM is listed without
        // having been installed.
        u.os.settings_save(text(settings_application), u"QuendoCSM", u"path", r.folder);

        u.open_uninstall();
        ASSERT_EQ(u.listed(), (std::vector<text>{u"QuendoCSM", u"QuendoEnS", everything}));
        // Index 0 is QuendoCSM in the listing asserted above.
        u.remove(0);
        EXPECT_EQ(u.screen.messages.back(), r.message);
        EXPECT_TRUE(fs::exists(data / "keep.txt"));
        EXPECT_TRUE(fs::exists(u.product() / "QuendoEnS" / "QuendoEnS.exe"));
        EXPECT_EQ(u.listed(), (std::vector<text>{u"QuendoEnS", everything}));

        // After the first removal the list is QuendoEnS, then the entry for everything, so index 1
        // removes everything, the real edition included.
        u.remove(1);
        EXPECT_EQ(u.screen.messages.back(), u"     已清除原有Quendo系统设置");
        EXPECT_TRUE(fs::exists(data / "keep.txt"));
        EXPECT_FALSE(fs::exists(u.product()));
        EXPECT_FALSE(u.ui.ended());
        const std::string log = u.commands_log();
        // No line of the whole log may name Data in any form, not only the rd commands.
        EXPECT_EQ(log.find("Data"), std::string::npos) << log;
        const auto removals = removal_commands(log);
        // Six rd commands come from removing everything; one more, for the QuendoCSM folder
        // itself, is expected only when the message is the removal line alone, as for the
        // 1,000-character record.
        EXPECT_EQ(removals.size(), (r.message.ends_with(u"已经卸载") ? 1u : 0u) + 6u) << log;
        const auto codes = uninstall_walk();
        // The rd commands may name only the product folders of the edition codes uninstall_walk
        // gives, together with those in fixed_folders.
        EXPECT_TRUE(testing::names_only_product_folders(removals, {codes.begin(), codes.end()},
                                                        testing::fixed_folders))
            << log;
    }
}

}  // namespace
}  // namespace quendo
