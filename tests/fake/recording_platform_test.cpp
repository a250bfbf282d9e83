// The recording fake stands in for both bindings: where they refuse a call, it must too,
// or a fault of the logic passes its unit tests and fails on a real machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/run_time_error.h"
#include "tests/fake/recording_platform.h"
#include "tests/platform_cases/delete_matching_cases.h"
#include "tests/platform_cases/empty_settings_names.h"

namespace quendo::testing {
namespace {

TEST(RecordingPlatform, RefusesEmptySettingsNamesAsTheBindingsDo) {
    recording_platform os;
    expect_empty_settings_names_refused(os, u"ZELK_NumBrel");
}

TEST(RecordingPlatform, DeletesMatchingFilesAsTheBindingsDo) {
    for (const auto& c : delete_matching_cases) {
        SCOPED_TRACE(c.what);
        recording_platform os;
        const text folder = u"C:\\work";
        os.folders.insert(folder);
        for (const text& made : c.folders) os.folders.insert(folder + u"\\" + made);
        for (const text& file : c.files) {
            if (const auto level = file.find(u'\\'); level != text::npos)
                os.folders.insert(folder + u"\\" + file.substr(0, level));
            os.files.insert(folder + u"\\" + file);
        }
        for (const text& file : c.read_only) os.read_only_files.insert(folder + u"\\" + file);

        int error = 0;
        try {
            os.delete_matching(folder + u"\\" + c.pattern);
        } catch (const run_time_error& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error);
        for (const text& file : c.files) {
            const bool stays = std::find(c.remaining.begin(), c.remaining.end(), file) != c.remaining.end();
            EXPECT_EQ(os.files.contains(folder + u"\\" + file), stays) << to_utf8(file);
        }
    }
}

}  // namespace
}  // namespace quendo::testing
