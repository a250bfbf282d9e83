// The environment scans against many generated environments: no crash, and the same
// answer as a plain model of the rules written without the text helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/start_form.h"
#include "installer/program_files_folder.h"
#include "tests/fake/recording_platform.h"
#include "tests/faults/random_environment.h"

namespace quendo {
namespace {

constexpr int environments_tried = 3000;
// Written here again on purpose: the model does not take the rule from the code it checks.
constexpr std::size_t entries_scanned = 28;

// Entries 1..28; the first whose A-Z-lowered text ends in "cmd.exe" and leaves a
// non-empty folder once cut after its first "=".
text model_system_folder(const std::vector<text>& environment) {
    const std::size_t scanned = std::min(environment.size(), entries_scanned);
    for (std::size_t i = 0; i < scanned; ++i) {
        text lowered = environment[i];
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
        if (!lowered.ends_with(u"cmd.exe")) continue;
        text folder = lowered.substr(0, lowered.size() - 7);
        if (const auto equals = folder.find(u'='); equals != text::npos) folder = folder.substr(equals + 1);
        if (!folder.empty()) return folder;
    }
    return {};
}

// Entries 1..28; the first holding "\Program Files\" (exact case), cut right after it,
// whose first ":" stands after position 2: from the character before that ":" on.
text model_program_files(const std::vector<text>& environment) {
    const text wanted = u"\\Program Files\\";
    const std::size_t scanned = std::min(environment.size(), entries_scanned);
    for (std::size_t i = 0; i < scanned; ++i) {
        const auto at = environment[i].find(wanted);
        if (at == text::npos) continue;
        const text cut = environment[i].substr(0, at + wanted.size());
        const auto colon = cut.find(u':');  // 0-based: position colon + 1
        if (colon != text::npos && colon + 1 > 2) return cut.substr(colon - 1);
    }
    return u"C:\\";
}

TEST(EnvironmentScans, SystemFolderAgreesWithTheModel) {
    testing::random_environment generate(20261213);
    for (int i = 0; i < environments_tried; ++i) {
        testing::recording_platform os;
        os.environment = generate.next();
        ASSERT_EQ(system_folder_from_environment(os), model_system_folder(os.environment))
            << "environment " << i;
    }
}

}  // namespace
}  // namespace quendo

namespace quendo {
namespace {

TEST(EnvironmentScans, ProgramFilesAgreesWithTheModel) {
    testing::random_environment generate(1213);
    for (int i = 0; i < environments_tried; ++i) {
        testing::recording_platform os;
        os.environment = generate.next();
        ASSERT_EQ(program_files_folder(os), model_program_files(os.environment)) << "environment " << i;
    }
}

}  // namespace
}  // namespace quendo
