// Whole-file copies and tree removal for the emulated commands, with the kernel doing
// the copying (copy_file_range, else sendfile), never a byte loop of ours.
#pragma once

#include <filesystem>

namespace quendo::wincmd {

enum class copy_result { copied, source_unreadable, target_unwritable };

// Copies one file's contents and modification time onto `target` (made or replaced).
// The copy can be written to, as xcopy leaves it, whatever the source's read-only state.
copy_result copy_whole_file(const std::filesystem::path& source, const std::filesystem::path& target);

// Removes a folder with everything in it, never following a symbolic link out of it;
// goes on past what cannot be removed. The number of entries left behind.
int remove_tree(const std::filesystem::path& folder);

}  // namespace quendo::wincmd
