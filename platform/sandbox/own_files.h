// The machine's own files (the environment, the registry, commands.log, run.lock and
// the temporary files in tmp/) are opened beneath the machine folder by the one resolver:
// a link or a mount planted in their place would make the utility read or write outside
// the machine folder. So are the levels of its drive C:.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <filesystem>

#include "platform/sandbox/machine_paths.h"
#include "platform/text.h"

namespace quendo::sandbox {

// Opens `file`, a name directly in the machine folder its path names, beneath that folder
// (beneath.h), with `flags` and O_CLOEXEC: -1 with errno ELOOP where a link is, EXDEV
// where a mount is.
int open_own_file(const std::filesystem::path& file, int flags, mode_t mode = 0644);

// Run-time error 75, naming the file: a link (`error` ELOOP) or a mount (EXDEV) was found
// where the machine keeps one of its own files, and nothing was read or written through it.
[[noreturn]] void refuse_link(const std::filesystem::path& file, int error = ELOOP);

// Run-time error 75, naming the level of a Windows path on the machine's own drive where
// a link (`error` ELOOP) or a mount (EXDEV) stopped the way: nothing was read or written
// through it.
[[noreturn]] void refuse_crossing(text_view level, int error);

// The same for a located path: a link or a mount on the way to its last name, or that name
// itself; nothing when there is none.
void refuse_crossings(const located& at);

// Whether an errno is the resolver's refusal of a link or a mount.
inline bool is_crossing(int error) { return error == ELOOP || error == EXDEV; }

}  // namespace quendo::sandbox
