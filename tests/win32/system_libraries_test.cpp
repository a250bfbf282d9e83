// DLLs that are no known DLLs come from the system folder, never from beside the
// program, on this Windows and as on XP (where the search cannot be limited). Run with
// wine told to prefer a native msimg32.dll, so that a planted one would be taken.
#include <gtest/gtest.h>

#include "platform/win32/system_libraries.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

text lower(text s) {
    for (auto& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

class SystemLibraries : public ::testing::TestWithParam<later_windows_functions> {};

TEST_P(SystemLibraries, ADllBesideTheProgramIsNeverLoaded) {
    const text planted = testing::test_program_folder() + u"\\msimg32.dll";
    ASSERT_TRUE(CopyFileW(wide(testing::test_program_folder() + u"\\planted_dll.dll"), wide(planted), FALSE));
    ASSERT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "loaded already: the test proves nothing";
    limit_dll_search(GetParam());

    const HMODULE loaded = load_system_library(L"msimg32.dll", GetParam());
    ASSERT_NE(loaded, nullptr);
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(loaded, path, MAX_PATH);
    EXPECT_EQ(to_utf8(lower(from_wide(path, length))), to_utf8(lower(system_folder() + u"\\msimg32.dll")));
    FreeLibrary(loaded);
    DeleteFileW(wide(planted));
}

INSTANTIATE_TEST_SUITE_P(Windows, SystemLibraries,
                         ::testing::Values(later_windows_functions{}, later_windows()), [](const auto& info) {
                             return info.param.set_default_dll_directories ? "this_windows" : "as_on_xp";
                         });

}  // namespace
}  // namespace quendo::win32
