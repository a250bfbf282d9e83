// Windows error codes and HRESULTs as the run-time errors of the logic.
#pragma once

#include "platform/run_time_error.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {

// The run-time error number for a Windows error code (GetLastError, LSTATUS).
error_number error_for(DWORD code);
// The run-time error number for an HRESULT: a control error carries its number in its
// low word; a Windows error goes through the same table as error_for.
int error_for_hresult(HRESULT result);

[[noreturn]] void raise_system_error(DWORD code);
[[noreturn]] void raise_last_error();
[[noreturn]] void raise_hresult(HRESULT result);

}  // namespace quendo::win32
