// The machine's own files (the environment, the registry, commands.log, run.lock and
// the temporary files in tmp/) are opened without following a link: a link planted in
// their place would make the utility read or write outside the machine folder.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace quendo::sandbox {

// open(2) with O_NOFOLLOW and O_CLOEXEC added: -1 with errno ELOOP where a link is.
int open_own_file(const std::filesystem::path& file, int flags, mode_t mode = 0644);

// Run-time error 75, naming the file: a link was found where the machine keeps one of
// its own files, and nothing was read or written through it.
[[noreturn]] void refuse_link(const std::filesystem::path& file);

}  // namespace quendo::sandbox
