// Shell Link (.lnk) files as Windows writes them for a shortcut to a local file or
// folder: the header, the link information with the target's local path (in the ANSI
// code page of a Chinese-locale PC and in UTF-16), and the icon location.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace quendo::sandbox {

struct shell_link {
    text target;                     // an absolute Windows path ("C:\..."), without a trailing backslash
    text icon_location;              // an icon file's path; empty for none
    std::uint32_t show_command = 1;  // 1 normal window, 3 maximised, 7 minimised
    // What is known of the target when the link is made (all 0 for a missing one).
    std::uint32_t file_attributes = 0;  // FILE_ATTRIBUTE_DIRECTORY = 0x10, ARCHIVE = 0x20
    std::uint64_t creation_time = 0, access_time = 0, write_time = 0;  // FILETIME
    std::uint32_t file_size = 0;
};

inline constexpr std::uint32_t file_attribute_directory = 0x10;
inline constexpr std::uint32_t file_attribute_archive = 0x20;

// The bytes of the link file.
std::string shell_link_bytes(const shell_link& link);

// The target's local path that the link file `bytes` records in UTF-16, as written by
// shell_link_bytes; empty when the file is no Shell Link or records no such path.
text shell_link_target(std::string_view bytes);

// A text in code page 936 (GBK), as a Chinese-locale PC keeps ANSI texts; a character
// that code page lacks becomes "?".
std::string to_ansi(text_view s);

// FILETIME (100 ns since 1601) of a Unix time.
std::uint64_t filetime(long long seconds, long nanoseconds);

}  // namespace quendo::sandbox
