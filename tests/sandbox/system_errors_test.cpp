// Linux errors as run-time errors: the table every binding answers alike.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/sandbox/system_errors.h"
#include "tests/platform_cases/system_error_cases.h"

namespace quendo::sandbox {
namespace {

using testing::system_situation;

// Gives the errno a Linux call reports for each shared situation, so that error_for and
// raise_system_error are fed the same situations the shared table describes.
int errno_of(system_situation s) {
    switch (s) {
        case system_situation::file_not_found: return ENOENT;
        case system_situation::path_not_found: return ENOTDIR;
        case system_situation::access_denied: return EACCES;
        case system_situation::in_use: return ETXTBSY;
        case system_situation::read_only_medium: return EROFS;
        case system_situation::already_exists: return EEXIST;
        case system_situation::folder_not_empty: return ENOTEMPTY;
        case system_situation::name_too_long: return ENAMETOOLONG;
        case system_situation::not_a_program: return ENOEXEC;
        case system_situation::invalid_argument: return EINVAL;
        case system_situation::disk_full: return ENOSPC;
        case system_situation::device_failure: return EIO;
    }
    // Reached only for a value outside the listed enumerators; 0 is then passed on as the errno.
    return 0;
}

TEST(SystemErrors, AnswerAsTheWindowsBindingDoesForTheSameSituation) {
    for (const auto& c : testing::system_error_cases) {
        // Both routes must agree with the case: the code error_for returns, and the number carried
        // by the run_time_error that raise_system_error throws.
        EXPECT_EQ(static_cast<int>(error_for(errno_of(c.situation))), c.error) << c.what;
        try {
            raise_system_error(errno_of(c.situation));
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), c.error) << c.what;
        }
    }
}

}  // namespace
}  // namespace quendo::sandbox
