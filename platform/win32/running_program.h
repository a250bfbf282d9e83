// What the running program asks of its own process: its folder, and a file of its own to
// append lines to (a Windows path).
#pragma once

#include <cstdio>

#include "platform/text.h"

namespace quendo::win32 {

// The folder of the running executable, without a closing backslash.
text folder_of_running_executable();

// Opens the file for appending, made when missing, in text mode: each line ends in CR LF,
// as Windows tools expect. Run-time error 75 when it cannot.
std::FILE* open_for_appending(const text& file);

}  // namespace quendo::win32
