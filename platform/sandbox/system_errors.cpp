#include "platform/sandbox/system_errors.h"

#include <cerrno>

#include "platform/system_error_table.h"

namespace quendo::sandbox {

namespace {

// The one table: what a Linux error means to the logic, as the Windows error of the
// same situation does.
constexpr system_error_mapping<int> error_table[] = {
    {ENOENT, error_number::file_not_found},      {ENOTDIR, error_number::path_not_found},
    {EACCES, error_number::permission_denied},   {EPERM, error_number::permission_denied},
    {EROFS, error_number::permission_denied},    {EBUSY, error_number::permission_denied},
    {ETXTBSY, error_number::permission_denied},  {EEXIST, error_number::path_file_access},
    {ENOTEMPTY, error_number::path_file_access}, {ENAMETOOLONG, error_number::bad_file_name},
    {ENOEXEC, error_number::invalid_argument},   {E2BIG, error_number::invalid_argument},
    {EINVAL, error_number::invalid_argument},
};

}  // namespace

error_number error_for(int error) { return look_up_system_error(error_table, error); }

void raise_system_error(int error) { raise(error_for(error)); }

void raise_last_error() { raise_system_error(errno); }

}  // namespace quendo::sandbox
