/*
 * Tests windows_services' settings calls against the per-user "VB and VBA Program Settings"
 * registry key. Each test runs twice: once with the later Windows functions this system has, and
 * once with none, as on XP. The fixture builds os from the parameter and names an application that
 * is unique to this process. TearDown deletes that application's key tree directly, so a failed
 * test leaves nothing behind. raw_value reads a stored value without going through os, and
 * expect_error checks that a step throws run_time_error with a given number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/later_windows.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/services.h"
#include "tests/platform_cases/empty_settings_names.h"

namespace quendo::win32 {
namespace {

// A settings application of its own for each test program run; with the functions this
// Windows has, and with none of a later Windows than XP, as on XP.
class Settings : public ::testing::TestWithParam<later_windows_functions> {
protected:
    // The parameter decides which later-Windows functions os may use. The default-constructed set
    // is the case named "as_on_xp" below.
    windows_services os{GetParam()};
    // The process id keeps concurrent test runs apart, and the non-ASCII characters check that key
    // names survive UTF-16 conversion.
    const text app = u"Quendo测试-" + decimal(GetCurrentProcessId());
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, wide(u"Software\\VB and VBA Program Settings\\" + app));
    }
    text raw_value(const text& section, const text& key) {
        wchar_t value[512];
        // RegGetValueW takes and returns sizes in bytes: 512 wide characters is 1024 bytes, and
        // the returned size includes the terminating null.
        DWORD size = sizeof value;
        DWORD type = 0;
        const text key_path = u"Software\\VB and VBA Program Settings\\" + app + u"\\" + section;
        if (RegGetValueW(HKEY_CURRENT_USER, wide(key_path), wide(key), RRF_RT_ANY, &type, value, &size) !=
            ERROR_SUCCESS)
            return u"(missing)";
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        // For example, "用户" comes back as 6 bytes: 6 / 2 - 1 = 2 characters, which drops the null.
        return from_wide(value, size / sizeof(wchar_t) - 1);
    }
    // An abbreviated function template (auto&& parameter), so any lambda can be passed.
    void expect_error(int number, auto&& step) {
        try {
            step();
            ADD_FAILURE() << "no failure";
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
};

TEST_P(Settings, DeletingOneKeyKeepsTheOthers) {
    os.settings_save(app, u"QuendoCSS", u"path", u"C:\\a\\");
    os.settings_save(app, u"QuendoCSS", u"oldpath", u"D:\\b\\");
    // The key is named in different case from the one saved, to show that deletion matches names
    // regardless of case.
    os.settings_delete_key(app, u"QuendoCSS", u"OLDPATH");
    EXPECT_EQ(os.settings_read_all(app, u"QuendoCSS"), (settings_pairs{{u"path", u"C:\\a\\"}}));
    // Deleting a key that is gone gives 5, and so does deleting one from a section that was never
    // written.
    expect_error(5, [&] { os.settings_delete_key(app, u"QuendoCSS", u"oldpath"); });
    expect_error(5, [&] { os.settings_delete_key(app, u"QuendoCTS", u"path"); });
}

TEST_P(Settings, RoundTripUnderThePerUserKey) {
    os.settings_save(app, u"QuendoCSS", u"path", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\");
    os.settings_save(app, u"QuendoCSS", u"installed", u"26-12-13-08-45");
    os.settings_save(app, u"QuendoCSS", u"organization", u"");
    os.settings_save(app, u"QuendoCSS", u"username", u"用户");
    // The expected pairs below hold one "installed" entry with the later value, so saving an
    // existing key must replace it rather than add another.
    os.settings_save(app, u"QuendoCSS", u"installed", u"26-12-13-09-00");  // replaced in place

    // Checks the stored REG_SZ text directly, independent of settings_read_all.
    EXPECT_EQ(raw_value(u"QuendoCSS", u"username"), u"用户");
    auto pairs = os.settings_read_all(app, u"QuendoCSS");
    ASSERT_TRUE(pairs);
    std::sort(pairs->begin(), pairs->end());  // in the order the registry enumerates them
    const settings_pairs expected{
        {u"installed", u"26-12-13-09-00"},
        {u"organization", u""},
        {u"path", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\"},
        {u"username", u"用户"},
    };
    EXPECT_EQ(*pairs, expected);
    // A section that does not exist reads as nullopt, not as an empty list.
    EXPECT_EQ(os.settings_read_all(app, u"questcss"), std::nullopt);
    EXPECT_TRUE(os.settings_read_all(app, u"quendocss")) << "names ignore case";
}

TEST_P(Settings, ASectionNeverWrittenGivesNothing) {
    // Still nullopt after another section has created the application key.
    EXPECT_EQ(os.settings_read_all(app, u"QuendoEnB"), std::nullopt);
    os.settings_save(app, u"QuendoEnM", u"path", u"x");
    EXPECT_EQ(os.settings_read_all(app, u"QuendoEnB"), std::nullopt);
}

TEST_P(Settings, DeleteASectionThenTheApplication) {
    os.settings_save(app, u"QuendoCSS", u"path", u"a");
    os.settings_save(app, u"QuendoCTM", u"path", u"b");

    os.settings_delete(app, u"QuendoCSS");
    EXPECT_EQ(os.settings_read_all(app, u"QuendoCSS"), std::nullopt);
    EXPECT_TRUE(os.settings_read_all(app, u"QuendoCTM"));
    expect_error(5, [&] { os.settings_delete(app, u"QuendoCSS"); });

    HKEY deeper = nullptr;  // a level below a section goes with the application too
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                              wide(u"Software\\VB and VBA Program Settings\\" + app + u"\\QuendoCTM\\inner"),
                              0, nullptr, 0, KEY_WRITE, nullptr, &deeper, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(deeper);
    // Deleting the application must also remove sections and the keys nested under them.
    os.settings_delete(app);
    EXPECT_EQ(os.settings_read_all(app, u"QuendoCTM"), std::nullopt);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, wide(u"Software\\VB and VBA Program Settings\\" + app), 0,
                            KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
    // Once the application is gone, deleting it again or deleting any of its sections gives 5.
    expect_error(5, [&] { os.settings_delete(app); });
    expect_error(5, [&] { os.settings_delete(app, u"QuendoCTM"); });
}

TEST_P(Settings, EmptyNamesAreRefusedAsEveryBindingDoes) {
    testing::expect_empty_settings_names_refused(os, app);
}

INSTANTIATE_TEST_SUITE_P(Windows, Settings, ::testing::Values(later_windows(), later_windows_functions{}),
                         [](const auto& info) {
                             // The name depends only on whether reg_delete_tree is present.
                             return info.param.reg_delete_tree ? "this_windows" : "as_on_xp";
                         });

}  // namespace
}  // namespace quendo::win32
