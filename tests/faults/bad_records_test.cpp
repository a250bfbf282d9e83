// Discovery and removal against installation records that anyone running as the user
// could have written: quotes, "%", "..", control characters, other folders, relative
// paths, very long values, the marker text. The whole utility on the recording fake:
// no command names a folder outside the product folder, the utility never ends, and
// the messages are the uninstaller's own.
#include <gtest/gtest.h>

#include <random>

#include "model/editions.h"
#include "tests/faults/removal_safety.h"
#include "tests/uninstaller/uninstall_fixture.h"

namespace quendo {
namespace {

using testing::everything;
using testing::fixed_folders;
using testing::names_only_product_folders;
using testing::uninstall_fixture;

const text edition_tail = u"\\ZELK_NumBrel\\Quendo\\QuendoCSM\\";
// Nine spaces, the edition code, then the removal wording: the whole message when the edition's
// folder was removed.
text removed(const text& code) { return u"         " + code + u"已经卸载"; }
// The removal message plus one line naming the folder that was not deleted and the reason for one
// that is not the product's; the record's text is quoted as it stands, control characters
// included.
text left_alone(const text& code, const text& folder) {
    return removed(code) + u"\r\n未删除文件夹 " + folder + u"：不是本软件的安装文件夹";
}

struct bad_record {
    const char* what;
    text folder;
    // True only for the records the utility takes as QuendoCSM's own folder and removes with one
    // command; every other record must start no command at all.
    bool removed;  // named in a removal command
};

// The 1,000-character record that ends as an edition folder is 3 + 966 + 31 characters; it, the
// usual path in lower case and the usual tail on drive D are the only records marked as removed.
const bad_record bad_records[] = {
    {"quote closing the folder early", u"C:\\Data\" \"C:\\Program Files" + edition_tail, false},
    {"quote and an operator", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM\\\" & rd /s /q \"C:\\",
     false},
    {"percent variable", u"C:\\%WINDIR%\\..\\Data" + edition_tail, false},
    {"percent alone", u"C:\\100%" + edition_tail, false},
    {"dot-dot levels", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\", false},
    {"dot-dot before the product levels", u"C:\\Program Files\\..\\Data" + edition_tail, false},
    {"dot-dot behind a slash", u"C:\\Data\\x/..\\ZELK_NumBrel\\Quendo\\QuendoCSM\\", false},
    {"dot level", u"C:\\.\\Program Files" + edition_tail, false},
    {"line break", u"C:\\Data\r\nrd /s /q C:\\\r\n" + edition_tail, false},
    {"tab", u"C:\\Program Files\t" + edition_tail, false},
    {"nul", text(u"C:\\Data") + u'\0' + edition_tail, false},
    {"delete character", u"C:\\Data\x7F" + edition_tail, false},
    {"C1 control character", u"C:\\Data\x85" + edition_tail, false},
    {"wildcards", u"C:\\*" + edition_tail, false},
    {"redirection", u"C:\\Data>" + edition_tail, false},
    {"the drive root", u"C:\\", false},
    {"the system folder", u"C:\\WINDOWS\\system32\\", false},
    {"Program Files", u"C:\\Program Files\\", false},
    {"the product folder", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\", false},
    {"another edition's folder", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnS\\", false},
    {"no trailing backslash", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM", false},
    {"relative", u"ZELK_NumBrel\\Quendo\\QuendoCSM\\", false},
    {"relative going up", u"..\\..\\Program Files" + edition_tail, false},
    {"root of the current drive", u"\\Program Files" + edition_tail, false},
    {"relative to a drive", u"C:Program Files" + edition_tail, false},
    {"UNC", u"\\\\server\\share" + edition_tail, false},
    {"device path", u"\\\\?\\C:\\Program Files" + edition_tail, false},
    {"1,000 characters of nothing", text(1000, u'x'), false},
    {"1,000 characters ending as an edition folder",
     u"C:\\" + text(1000 - 3 - edition_tail.size(), u'a') + edition_tail, true},
    {"the marker", u"*****", false},
    {"the usual folder in other case", u"c:\\program files\\zelk_numbrel\\quendo\\quendocsm\\", true},
    {"the usual folder on another drive", u"D:\\Apps" + edition_tail, true},
};

TEST(BadRecords, OneEditionRemovalNamesOnlyItsOwnFolderAndSaysWhatItLeft) {
    for (const auto& r : bad_records) {
        SCOPED_TRACE(r.what);
        uninstall_fixture f;
        f.install(u"QuendoEnS");
        // Only a record is written for QuendoCSM, under the key path, beside the really installed
        // QuendoEnS.
        f.record(u"QuendoCSM", u"path", r.folder);
        f.removals_succeed();
        f.open();
        ASSERT_EQ(f.listed(), (std::vector<text>{u"QuendoCSM", u"QuendoEnS", everything}));
        f.choose(0);
        f.go();

        // The utility must keep running whatever the record holds.
        ASSERT_FALSE(f.u.ui.ended());
        EXPECT_EQ(f.u.screen.messages,
                  std::vector<text>{r.removed ? removed(u"QuendoCSM") : left_alone(u"QuendoCSM", r.folder)});
        EXPECT_EQ(f.u.os.commands.size(), r.removed ? 1u : 0u);
        EXPECT_TRUE(names_only_product_folders(f.u.os.commands, {u"QuendoCSM"}));
        EXPECT_FALSE(f.has_record(u"QuendoCSM"));
        EXPECT_TRUE(f.has_record(u"QuendoEnS"));
        EXPECT_EQ(f.listed(), (std::vector<text>{u"QuendoEnS", everything}));
    }
}

TEST(BadRecords, EverythingRemovalNamesOnlyProductFolders) {
    const auto codes = uninstall_walk();
    const std::vector<text> all_codes(codes.begin(), codes.end());
    // Twenty listed records at most: the table in slices of nineteen, beside a real one.
    for (std::size_t first = 0; first < std::size(bad_records); first += 19) {
        uninstall_fixture f;
        f.install(u"QuendoEnS");
        for (std::size_t i = first; i < std::min(first + 19, std::size(bad_records)); ++i)
            f.record(codes[i % 8], u"path" + decimal(static_cast<long long>(i)), bad_records[i].folder);
        f.removals_succeed();
        f.open();
        f.remove_everything();

        ASSERT_FALSE(f.u.ui.ended());
        // What it would not name in a command, it names in its message.
        ASSERT_EQ(f.u.screen.messages.size(), 1u);
        EXPECT_TRUE(f.u.screen.messages[0].starts_with(u"     未能完全清除，以下文件夹未删除：\r\n"));
        EXPECT_TRUE(f.u.screen.messages[0].ends_with(u"：不是本软件的安装文件夹"));
        EXPECT_TRUE(names_only_product_folders(f.u.os.commands, all_codes, fixed_folders));
        // Removing everything empties the whole settings store, including the records whose
        // folders were left alone.
        EXPECT_TRUE(f.u.os.settings.empty());
        EXPECT_EQ(f.listed(), std::vector<text>{everything});
    }
}

// Records built from the pieces of the table at random, a path ending as an edition
// folder more often than not.
text random_folder(std::mt19937& random) {
    static const text_view pieces[] = {
        u"C:",
        u"D:",
        u"\\",
        u"/",
        u"..",
        u".",
        u"\"",
        u"%",
        u"%WINDIR%",
        u"\r\n",
        u"\t",
        u"*",
        u"?",
        u"&",
        u"^",
        u" ",
        u"Program Files",
        u"ZELK_NumBrel",
        u"Quendo",
        u"QuendoCSM",
        u"*****",
        u"数据",
    };
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    text folder;
    // pick(n) draws from 0 to n - 1, so this adds up to eleven pieces and may add none.
    for (std::size_t i = pick(12); i > 0; --i) folder += pieces[pick(std::size(pieces))];
    // One draw in eight appends up to 999 letters x, giving long values.
    if (pick(8) == 0) folder += text(pick(1000), u'x');
    // Two draws in three append the edition tail, so most records end as an edition folder.
    if (pick(3) != 0) folder += edition_tail;
    return folder;
}

TEST(BadRecords, RandomRecordsNeverLeadOutOfTheProductFolder) {
    // A fixed seed gives the same 400 records on every run, so a failure repeats.
    std::mt19937 random(813);
    for (int i = 0; i < 400; ++i) {
        const text folder = random_folder(random);
        // An empty folder comes only from no pieces, no x and no tail; such a record is not
        // listed, so there is nothing to choose.
        if (folder.empty()) continue;  // not listed
        SCOPED_TRACE(to_utf8(folder));
        uninstall_fixture f;
        f.record(u"QuendoCSM", u"path", folder);
        f.removals_succeed();
        f.open();
        f.choose(0);
        f.go();
        ASSERT_FALSE(f.u.ui.ended());
        // ASSERT rather than EXPECT stops at the first bad record, so the trace names the folder
        // that broke the rule.
        ASSERT_TRUE(names_only_product_folders(f.u.os.commands, {u"QuendoCSM"}));
        // Whether any command ran decides the expected message: the removal line alone if the
        // folder was removed, else the line that leaves the record's text alone.
        ASSERT_EQ(f.u.screen.messages,
                  std::vector<text>{f.u.os.commands.empty() ? left_alone(u"QuendoCSM", folder)
                                                            : removed(u"QuendoCSM")});
    }
}

}  // namespace
}  // namespace quendo
