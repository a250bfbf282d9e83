// Windows errors and HRESULTs as run-time errors: the table every binding answers alike.
#include <gtest/gtest.h>

#include <ios>

#include "platform/win32/system_errors.h"
#include "tests/platform_cases/system_error_cases.h"

namespace quendo::win32 {
namespace {

using testing::system_situation;

// Gives the Win32 code that Windows reports for each shared situation, so the shared case table
// can be checked against this binding.
DWORD code_of(system_situation s) {
    switch (s) {
        case system_situation::file_not_found: return ERROR_FILE_NOT_FOUND;
        case system_situation::path_not_found: return ERROR_PATH_NOT_FOUND;
        case system_situation::access_denied: return ERROR_ACCESS_DENIED;
        case system_situation::in_use: return ERROR_SHARING_VIOLATION;
        case system_situation::read_only_medium: return ERROR_WRITE_PROTECT;
        case system_situation::already_exists: return ERROR_ALREADY_EXISTS;
        case system_situation::folder_not_empty: return ERROR_DIR_NOT_EMPTY;
        case system_situation::name_too_long: return ERROR_FILENAME_EXCED_RANGE;
        case system_situation::not_a_program: return ERROR_BAD_EXE_FORMAT;
        case system_situation::invalid_argument: return ERROR_INVALID_PARAMETER;
        case system_situation::disk_full: return ERROR_DISK_FULL;
        case system_situation::device_failure: return ERROR_IO_DEVICE;
    }
    // Reached only for a value that no case names; it also means the function never falls off its
    // end.
    return 0;
}

// Checks each case by two routes: the bare Win32 code through error_for, and the same code wrapped
// as an HRESULT through error_for_hresult. Both must give the table's number.
TEST(SystemErrors, AnswerAsTheSandboxMachineDoesForTheSameSituation) {
    for (const auto& c : testing::system_error_cases) {
        // The result of error_for is compared as an int, because the shared table stores plain
        // numbers.
        EXPECT_EQ(static_cast<int>(error_for(code_of(c.situation))), c.error) << c.what;
        EXPECT_EQ(error_for_hresult(HRESULT_FROM_WIN32(code_of(c.situation))), c.error) << c.what;
    }
}

TEST(SystemErrors, OneTableForCodesAndResults) {
    // Holds HRESULTs that do not come from a Win32 code alongside wrapped ones, so
    // error_for_hresult is checked beyond HRESULT_FROM_WIN32 values.
    const struct {
        HRESULT result;
        int number;
    } cases[] = {
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 53},
        {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), 76},
        {E_ACCESSDENIED, 70},
        {static_cast<HRESULT>(0x800A0046), 70},  // a control's "permission denied"
        {static_cast<HRESULT>(0x800A0035), 53},
        {HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS), 75},
    };
    // std::hex only changes how the failing HRESULT is printed in the failure message.
    for (const auto& c : cases) EXPECT_EQ(error_for_hresult(c.result), c.number) << std::hex << c.result;
}

}  // namespace
}  // namespace quendo::win32
