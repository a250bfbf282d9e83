// Composing command lines as one text, exactly as Windows receives them.
#pragma once

#include "platform/absolute_path.h"
#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The interpreter that ComSpec names, between double quotes, followed by " /d /c"; a
// command follows it with no blank. Quoted, the whole value is the program that starts,
// blanks and all. "/d": no AutoRun command of the registry runs before ours. An unset
// ComSpec leaves " /d /c" alone: the line names no program.
text command_prefix(services& os);

// The system folder's own program `name` ("xcopy.exe") by its full path, so that
// neither the working folder nor a folder on PATH can stand in for it. Unquoted: a
// command for the interpreter that begins with a double quote loses that quote and the
// line's last one. A system folder holding a blank or a character the interpreter reads
// (& | < > ^ ( ) , ; = % ") could not be named so, and is refused with run-time error 52.
text system_program(services& os, text_view name);

// DQ + path + DQ. A path holding a double quote names no real file and would change
// what the command line says; the command interpreter expands %NAME% even between
// quotes. Either is refused with run-time error 52.
text quoted(const text& path);

}  // namespace quendo
