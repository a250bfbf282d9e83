// What the file system says of a Linux path of the sandbox machine.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace quendo::sandbox {

// stat(2), following links: whether the path could be read into `st`.
inline bool stat_of(const std::filesystem::path& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

}  // namespace quendo::sandbox
