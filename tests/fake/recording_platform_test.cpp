// The recording fake stands in for both bindings: where they refuse a call, it must too,
// or a fault of the logic passes its unit tests and fails on a real machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/run_time_error.h"
#include "tests/fake/recording_platform.h"
#include "tests/platform_cases/delete_matching_cases.h"
#include "tests/platform_cases/folder_lookup_cases.h"
#include "tests/platform_cases/empty_settings_names.h"

namespace quendo::testing {
namespace {

constexpr text_view work_folder = u"C:\\work";

// A fake whose folder C:\work holds a case's folders and files (relative paths).
recording_platform holding(const std::vector<text>& folders, const std::vector<text>& files) {
    recording_platform os;
    const text folder(work_folder);
    os.folders.insert(folder);
    for (const text& made : folders) os.folders.insert(folder + u"\\" + made);
    for (const text& file : files) {
        // Only the work folder and the first folder level of each file's relative path are added,
        // so a file two folders deep needs its inner folder listed among the case's folders, or
        // the fake holds a file in a folder that does not exist.
        if (const auto level = file.find(u'\\'); level != text::npos)
            os.folders.insert(folder + u"\\" + file.substr(0, level));
        os.files.insert(folder + u"\\" + file);
    }
    return os;
}

TEST(RecordingPlatform, RefusesEmptySettingsNamesAsTheBindingsDo) {
    recording_platform os;
    // The shared check runs its refusals against this fake, under the given application name, as
    // it does against each binding.
    expect_empty_settings_names_refused(os, u"ZELK_NumBrel");
}

TEST(RecordingPlatform, DeletesMatchingFilesAsTheBindingsDo) {
    for (const auto& c : delete_matching_cases) {
        SCOPED_TRACE(c.what);
        recording_platform os = holding(c.folders, c.files);
        const text folder(work_folder);
        for (const text& file : c.read_only) os.read_only_files.insert(folder + u"\\" + file);

        // Stays 0 when delete_matching throws nothing, so a case that expects no error compares 0
        // with 0.
        int error = 0;
        try {
            os.delete_matching(folder + u"\\" + c.pattern);
        } catch (const run_time_error& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error);
        for (const text& file : c.files) {
            // Each of the case's files must remain exactly when the case lists it in `remaining`,
            // so a file deleted by mistake and a file wrongly kept both fail.
            const bool stays = std::find(c.remaining.begin(), c.remaining.end(), file) != c.remaining.end();
            EXPECT_EQ(os.files.contains(folder + u"\\" + file), stays) << to_utf8(file);
        }
    }
}

TEST(RecordingPlatform, LooksUpNamesInAnOpenFolderAsTheBindingsDo) {
    for (const auto& c : folder_lookup_cases) {
        SCOPED_TRACE(c.what);
        recording_platform os = holding(c.folders, c.files);
        const text folder(work_folder);
        for (const text& file : c.files) {
            // Every file gets the five bytes "12345", a size of 5 to match them and one fixed
            // write time, so the shared lookup check finds the same details for each name.
            os.file_sizes[folder + u"\\" + file] = 5;
            os.file_times[folder + u"\\" + file] = 133000000000000000;
            os.file_bytes[folder + u"\\" + file] = "12345";
        }
        expect_folder_lookup(os, folder, c);
    }
}

// The utility reads xcopy's exit code: the fake's must be what xcopy ends with.
TEST(RecordingPlatform, XcopyEndsAsXcopyDoes) {
    // The xcopy line run inside cmd, copying Z:\p into C:\i\; the destination's trailing backslash
    // is escaped before its closing quote, and with exit_codes empty the fake plays the copy
    // itself.
    const text copy_of =
        u"C:\\WINDOWS\\system32\\cmd.exe /d /cC:\\WINDOWS\\system32\\xcopy.exe /e /y /h /r \"Z:\\p\" "
        u"\"C:\\i\\\"";
    recording_platform os;
    // There is no Z:\p yet, so the source is no folder and the run ends with 4.
    EXPECT_EQ(os.run_hidden(copy_of)->wait(), 4) << "no source";
    os.folders.insert(u"Z:\\p");
    os.folders.insert(u"Z:\\p\\empty");
    // Z:\p now holds only an empty folder, so the run finds no file to copy and ends with 1, yet
    // /e still makes the empty folder at the target.
    EXPECT_EQ(os.run_hidden(copy_of)->wait(), 1) << "no file to copy";
    EXPECT_TRUE(os.path_exists(u"C:\\i\\empty\\")) << "empty folders too";
    os.files.insert(u"Z:\\p\\empty\\über.txt");
    os.file_sizes[u"Z:\\p\\empty\\über.txt"] = 4;
    // The target already holds the file under other case (ü against Ü, empty against EMPTY), so
    // the copy must land on that existing name rather than add a second one.
    os.files.insert(u"C:\\i\\EMPTY\\Über.txt");
    EXPECT_EQ(os.run_hidden(copy_of)->wait(), 0);
    EXPECT_EQ(os.file_sizes[u"C:\\i\\EMPTY\\Über.txt"], 4u) << "an existing name keeps its case";
    // Two files: the source and the one overwritten target, with no copy under the source's case.
    EXPECT_EQ(os.files.size(), 2u);
}

}  // namespace
}  // namespace quendo::testing
