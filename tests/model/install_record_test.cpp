/*
 * Checks the install record that the model writes to the settings store, through a recording fake
 * platform. write_install_record saves four keys under the app and the edition's section, in the
 * order path, installed, organization and username. install_stamp builds the installed value from
 * fixed character positions of the date and time texts. forget_gone_folders drops folder keys
 * whose folders are known to be missing, and names_installed_folder tells which keys hold a
 * folder. Each test builds its own recording_platform, seeds its settings, folders or failures,
 * makes one or two calls and reads back os.settings in stored order.
 */
#include <gtest/gtest.h>

#include "model/install_record.h"
#include "tests/fake/recording_platform.h"

namespace quendo {
namespace {

using testing::recording_platform;
using testing::setting;

TEST(InstallRecord, WritesFourKeysInOrderWithTheStamp) {
    recording_platform os;
    write_install_record(os, u"QuendoCSS", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\");
    // A fresh fake must end with exactly four entries, so nothing else is saved. The loop then
    // checks the entries by position, which makes the save order part of what is tested.
    ASSERT_EQ(os.settings.size(), 4u);
    const text keys[] = {u"path", u"installed", u"organization", u"username"};
    // The stamp comes from the fake's default date and time texts. Organization and username are
    // saved as empty values rather than left out.
    const text values[] = {u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\", u"2612130845", u"", u""};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(os.settings[i].app, u"ZELK_NumBrel");
        EXPECT_EQ(os.settings[i].section, u"QuendoCSS");
        EXPECT_EQ(os.settings[i].key, keys[i]);
        EXPECT_EQ(os.settings[i].value, values[i]);
    }
}

TEST(InstallRecord, StampTakesFixedPositionsWhateverTheTexts) {
    recording_platform os;
    os.date = u"abcdefghij";
    os.time = u"12345";
    // Positions, not meaning: characters 2, 3, 5, 6, 8 and 9 of the date, then 0, 1, 3 and 4 of
    // the time, so "abcdefghij" and "12345" give "cdfgij" followed by "1245".
    EXPECT_EQ(install_stamp(os), u"cdfgij1245");
    os.date = u"2027-01-02";
    os.time = u"23:59:59";
    // With a dashed date and a coloned time the separators fall on the skipped positions:
    // "2027-01-02" gives "270102" and "23:59:59" gives "2359".
    EXPECT_EQ(install_stamp(os), u"2701022359");
}

TEST(InstallRecord, RewritingReplacesValuesAndKeepsOtherKeys) {
    recording_platform os;
    // This key is not one of the four the record writes. It must survive both writes and keep its
    // place at the front.
    os.settings.push_back({u"ZELK_NumBrel", u"QuendoEnB", u"extra", u"kept"});
    write_install_record(os, u"QuendoEnB", u"C:\\old\\");
    os.time = u"09:10:00";
    write_install_record(os, u"QuendoEnB", u"C:\\new\\");
    ASSERT_EQ(os.settings.size(), 5u);
    EXPECT_EQ(os.settings[0].value, u"kept");
    EXPECT_EQ(os.settings[1].value, u"C:\\new\\");
    // Only the time changed between the writes, so the stamp's last four characters become "0910"
    // while the date part stays.
    EXPECT_EQ(os.settings[2].value, u"2612130910");
}

// A reinstall into another folder (Program Files moved, say) never drops the earlier
// folder while it may be there: it stays recorded as another folder of the edition.
TEST(InstallRecord, AnEarlierFolderThatIsThereStaysRecordedUnderAKeyOfItsOwn) {
    const text earlier = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
    const text now = u"C:\\Program Files (x86)\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
    const struct {
        const char* what;
        // there: the earlier folder exists in the fake. unseen: its parent exists but cannot be
        // searched, so whether the folder is there cannot be known.
        bool there, unseen;
        std::vector<setting> before;
        std::vector<std::pair<text, text>> folders_after;  // the keys naming folders
    } cases[] = {
        {"there",
         true,
         false,
         {{u"ZELK_NumBrel", u"QuendoCSS", u"path", earlier}},
         {{u"path", now}, {u"path2", earlier}}},
        {"cannot be looked at",
         false,
         true,
         {{u"ZELK_NumBrel", u"QuendoCSS", u"path", earlier}},
         {{u"path", now}, {u"path2", earlier}}},
        {"gone", false, false, {{u"ZELK_NumBrel", u"QuendoCSS", u"path", earlier}}, {{u"path", now}}},
        {"the same folder in other case",
         true,
         false,
         {{u"ZELK_NumBrel", u"QuendoCSS", u"path",
           u"c:\\program files (X86)\\zelk_numbrel\\quendo\\quendocss\\"}},
         {{u"path", now}}},
        {"recorded already under another key, path2 taken",
         true,
         false,
         {{u"ZELK_NumBrel", u"QuendoCSS", u"path", earlier},
          {u"ZELK_NumBrel", u"QuendoCSS", u"path2", u"D:\\Other\\ZELK_NumBrel\\Quendo\\QuendoCSS\\"},
          {u"ZELK_NumBrel", u"QuendoCSS", u"oldpath", earlier}},
         {{u"path", now},
          {u"path2", u"D:\\Other\\ZELK_NumBrel\\Quendo\\QuendoCSS\\"},
          {u"oldpath", earlier}}},
    };
    // Only the old path value is weighed. In the last case path2 names a folder the fake lacks and
    // still stays, and the earlier folder is not recorded again because oldpath already holds it.
    for (const auto& c : cases) {
        recording_platform os;
        os.settings = c.before;
        // Recorded paths end with a backslash and the fake's folders are added without one, so the
        // last character is cut.
        if (c.there) os.add_folders(earlier.substr(0, earlier.size() - 1));
        if (c.unseen) {
            os.add_folders(u"C:\\Program Files");
            // The earlier folder sits below a folder that cannot be searched, so it can neither be
            // seen nor ruled out, and it is kept as if it were there.
            os.unsearchable_folders.insert(u"C:\\Program Files");
        }
        write_install_record(os, u"QuendoCSS", now);
        std::vector<std::pair<text, text>> folders;
        for (const auto& s : os.settings)
            if (names_installed_folder(s.key, s.value)) folders.emplace_back(s.key, s.value);
        // Only keys that names_installed_folder accepts are compared, in stored order, so the
        // stamp and other keys do not affect the result.
        EXPECT_EQ(folders, c.folders_after) << c.what;
    }
}

// What is known gone goes from the record; what cannot be looked at, or is the folder
// just installed, stays.
TEST(InstallRecord, FoldersKnownGoneAreForgotten) {
    recording_platform os;
    const text installed = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\";
    os.add_folders(installed.substr(0, installed.size() - 1));
    os.add_folders(u"E:\\Locked");
    // E:\Locked exists but cannot be searched, so path3 below it counts as unknown, not gone.
    os.unsearchable_folders.insert(u"E:\\Locked");
    for (const auto& [key, value] : std::vector<std::pair<text, text>>{
             {u"path", installed},
             {u"path2", u"D:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\"},  // D: gone
             {u"path3", u"E:\\Locked\\ZELK_NumBrel\\Quendo\\QuendoEnB\\"},
             {u"path4", u"relative\\"},
             {u"installed", u"2612130845"}})
        os.settings.push_back({u"ZELK_NumBrel", u"QuendoEnB", key, value});
    // Drive D: has no folders in the fake, so path2 is known gone and is removed. path4 is
    // relative and stays, and installed is not a folder key.
    forget_gone_folders(os, u"QuendoEnB", installed);
    std::vector<text> keys;
    for (const auto& s : os.settings) keys.push_back(s.key);
    // The surviving keys keep their stored order.
    EXPECT_EQ(keys, (std::vector<text>{u"path", u"path3", u"path4", u"installed"}));
}

TEST(InstallRecord, FailingSaveStopsAndKeepsWhatWasWritten) {
    recording_platform os;
    os.fail(u"settings_save", 70, 3);
    // Writing stops at the failing save and throws run_time_error.
    EXPECT_THROW(write_install_record(os, u"QuendoCSM", u"C:\\x\\"), run_time_error);
    // The two keys saved before the failure stay in the store; nothing rolls them back.
    EXPECT_EQ(os.settings.size(), 2u);
}

TEST(InstallRecord, OnlyALowerCasePathKeyWithAValueNamesAFolder) {
    const struct {
        text key, value;
        bool names_folder;
    } values[] = {{u"path", u"C:\\x\\", true},
                  {u"oldpath2", u"C:\\x\\", true},
                  {u"Path", u"C:\\x\\", false},
                  {u"path", u"", false},
                  {u"installed", u"2612130845", false}};
    // The key comparison is case-sensitive, so "Path" is not a folder key. An empty value names no
    // folder even under "path".
    for (const auto& v : values)
        EXPECT_EQ(names_installed_folder(v.key, v.value), v.names_folder)
            << to_utf8(v.key) << " = " << to_utf8(v.value);
}

}  // namespace
}  // namespace quendo
