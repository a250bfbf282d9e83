// Composing command lines as one text, exactly as Windows receives them.
#pragma once

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The value of ComSpec followed by " /c"; a command follows it with no blank.
text command_prefix(services& os);

// DQ + path + DQ. A path holding a double quote names no real file and would change
// what the command line says; the command interpreter expands %NAME% even between
// quotes. Either is refused with run-time error 52.
text quoted(const text& path);

}  // namespace quendo
