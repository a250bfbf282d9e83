#include "platform/sandbox/system_errors.h"

#include <cerrno>

namespace quendo::sandbox {

namespace {

struct mapping {
    int error;
    error_number number;
};

// The one table: what a Linux error means to the logic, as the Windows error of the
// same situation does.
constexpr mapping error_table[] = {
    {ENOENT, error_number::file_not_found},
    {ENOTDIR, error_number::path_not_found},
    {EACCES, error_number::permission_denied},
    {EPERM, error_number::permission_denied},
    {EROFS, error_number::permission_denied},
    {EBUSY, error_number::permission_denied},
    {ETXTBSY, error_number::permission_denied},
    {EEXIST, error_number::path_file_access},
    {ENOTEMPTY, error_number::path_file_access},
    {ENAMETOOLONG, error_number::bad_file_name},
    {ENOEXEC, error_number::invalid_argument},
    {E2BIG, error_number::invalid_argument},
    {EINVAL, error_number::invalid_argument},
};

// Anything else went wrong with a path or file (a full disk among them).
constexpr error_number unmapped = error_number::path_file_access;

}  // namespace

error_number error_for(int error) {
    for (const auto& entry : error_table)
        if (entry.error == error) return entry.number;
    return unmapped;
}

void raise_system_error(int error) { raise(error_for(error)); }

void raise_last_error() { raise_system_error(errno); }

}  // namespace quendo::sandbox
