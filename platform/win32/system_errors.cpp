/*
 * Maps Windows error codes and HRESULTs to the run-time error numbers of the logic, and raises
 * them as run-time errors. Win32 codes go through one table; HRESULTs are split by facility before
 * any lookup. A control-facility HRESULT carries its number in its low word. A Win32 HRESULT is
 * unwrapped to its code and looked up in the same table.
 */
#include "platform/win32/system_errors.h"

#include "platform/system_error_table.h"

namespace quendo::win32 {

namespace {

// The one table: what a Windows error means to the logic.
constexpr system_error_mapping<DWORD> error_table[] = {
    {ERROR_FILE_NOT_FOUND, error_number::file_not_found},
    {ERROR_NO_MORE_FILES, error_number::file_not_found},
    {ERROR_MOD_NOT_FOUND, error_number::file_not_found},
    {ERROR_PATH_NOT_FOUND, error_number::path_not_found},
    {ERROR_BAD_NETPATH, error_number::path_not_found},
    {ERROR_INVALID_DRIVE, error_number::path_not_found},
    {ERROR_DIRECTORY, error_number::path_not_found},
    {ERROR_ACCESS_DENIED, error_number::permission_denied},
    {ERROR_SHARING_VIOLATION, error_number::permission_denied},
    {ERROR_LOCK_VIOLATION, error_number::permission_denied},
    {ERROR_WRITE_PROTECT, error_number::permission_denied},
    {ERROR_ALREADY_EXISTS, error_number::path_file_access},
    {ERROR_FILE_EXISTS, error_number::path_file_access},
    {ERROR_DIR_NOT_EMPTY, error_number::path_file_access},
    {ERROR_INVALID_NAME, error_number::bad_file_name},
    {ERROR_FILENAME_EXCED_RANGE, error_number::bad_file_name},
    {ERROR_BAD_PATHNAME, error_number::bad_file_name},
    {ERROR_BAD_EXE_FORMAT, error_number::invalid_argument},
    {ERROR_INVALID_PARAMETER, error_number::invalid_argument},
    {ERROR_INVALID_FUNCTION, error_number::invalid_argument},
};

// The high word of every error HRESULT in the control facility; its low word is zero so it can be
// compared with a result whose low word is masked off.
constexpr HRESULT control_error_base = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 0);

}  // namespace

error_number error_for(DWORD code) { return look_up_system_error(error_table, code); }

int error_for_hresult(HRESULT result) {
    // Masking keeps severity and facility, so for example 0x800A0007 becomes 0x800A0000, matches,
    // and yields 7.
    if (static_cast<HRESULT>(static_cast<unsigned long>(result) & 0xFFFF0000UL) == control_error_base)
        return HRESULT_CODE(result);
    // An HRESULT wrapping a Win32 code, such as HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), is
    // unwrapped and gives permission_denied.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32)
        return static_cast<int>(error_for(static_cast<DWORD>(HRESULT_CODE(result))));
    // Any other facility has no entry in the table.
    return static_cast<int>(unmapped_system_error);
}

void raise_system_error(DWORD code) { raise(error_for(code)); }

void raise_last_error() { raise_system_error(GetLastError()); }

void raise_hresult(HRESULT result) {
    // The number is an int, not an error_number, because a control error passes its own low word
    // through unchanged.
    const int number = error_for_hresult(result);
    throw run_time_error(number, error_description(number));
}

}  // namespace quendo::win32
