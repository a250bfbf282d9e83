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
    ASSERT_EQ(os.settings.size(), 4u);
    const text keys[] = {u"path", u"installed", u"organization", u"username"};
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
    EXPECT_EQ(install_stamp(os), u"cdfgij1245");
    os.date = u"2027-01-02";
    os.time = u"23:59:59";
    EXPECT_EQ(install_stamp(os), u"2701022359");
}

TEST(InstallRecord, RewritingReplacesValuesAndKeepsOtherKeys) {
    recording_platform os;
    os.settings.push_back({u"ZELK_NumBrel", u"QuendoEnB", u"extra", u"kept"});
    write_install_record(os, u"QuendoEnB", u"C:\\old\\");
    os.time = u"09:10:00";
    write_install_record(os, u"QuendoEnB", u"C:\\new\\");
    ASSERT_EQ(os.settings.size(), 5u);
    EXPECT_EQ(os.settings[0].value, u"kept");
    EXPECT_EQ(os.settings[1].value, u"C:\\new\\");
    EXPECT_EQ(os.settings[2].value, u"2612130910");
}

TEST(InstallRecord, FailingSaveStopsAndKeepsWhatWasWritten) {
    recording_platform os;
    os.fail(u"settings_save", 70, 3);
    EXPECT_THROW(write_install_record(os, u"QuendoCSM", u"C:\\x\\"), run_time_error);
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
    for (const auto& v : values)
        EXPECT_EQ(names_installed_folder(v.key, v.value), v.names_folder)
            << to_utf8(v.key) << " = " << to_utf8(v.value);
}

}  // namespace
}  // namespace quendo
