// How the emulated programs read their command lines: pure functions from the text of
// a command line to what it asks for, without touching the machine.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "platform/text.h"

namespace quendo::wincmd {

// A word of a command: its text with the grouping quotes taken out; a switch keeps
// its "/".
struct word {
    text value;
    bool is_switch = false;
    bool operator==(const word&) const = default;
};

// A command for the interpreter split as it splits it: double quotes group (and are
// taken out), a backslash escapes nothing, blanks separate, and a "/" outside quotes
// begins a switch even when glued to the word or the closing quote before it.
struct split_command {
    text name;  // the command word, quotes taken out
    std::vector<word> words;
    bool operator==(const split_command&) const = default;
};
split_command split_words(text_view command);

struct copy_request {
    text source, destination;  // destination empty: the working folder
    bool overwrite = false;
    bool operator==(const copy_request&) const = default;
};
struct xcopy_request {
    text source, destination;         // destination empty: the working folder
    bool subfolders = false;          // /s or /e
    bool empty_folders = false;       // /e
    bool overwrite = false;           // /y
    bool assume_folder = false;       // /i
    bool read_only_replaced = false;  // /r
    bool operator==(const xcopy_request&) const = default;
};
struct rd_request {
    std::vector<text> folders;
    bool tree = false;   // /s
    bool quiet = false;  // /q
    bool operator==(const rd_request&) const = default;
};
// A command that cannot run as written: its message and exit code.
struct refused {
    text message;
    int exit_code = 1;
    bool operator==(const refused&) const = default;
};
// Nothing to run (an empty command).
struct nothing {
    bool operator==(const nothing&) const = default;
};

using cmd_request = std::variant<copy_request, xcopy_request, rd_request, refused, nothing>;

// cmd.exe's reading of the text after its name: its own switches up to /c (or /k),
// glued to the command or not; a command that begins with a double quote loses that
// quote and the last one of the line; %NAME% of a variable of `environment` is replaced
// by its value, inside quotes too (any other %...% stays as written); then Copy, xcopy
// (bare, or by its full path in the system folder) or rd (names in any case), and any
// other command word as the interpreter reports an unknown command.
cmd_request parse_cmd(text_view arguments, const std::vector<text>& environment = {});

// The interpreter's expansion of %NAME% on a command line.
text expand_variables(text_view command, const std::vector<text>& environment);

struct regsvr32_request {
    std::vector<text> files;
    bool silent = false;      // /s
    bool unregister = false;  // /u
    bool operator==(const regsvr32_request&) const = default;
};
std::variant<regsvr32_request, refused> parse_regsvr32(text_view arguments);

struct reg_query_request {
    text key;
    std::optional<text> value;  // /v NAME
    bool subkeys = false;       // /s
    bool operator==(const reg_query_request&) const = default;
};
std::variant<reg_query_request, refused> parse_reg(text_view arguments);

text unknown_command_message(text_view name);

}  // namespace quendo::wincmd
