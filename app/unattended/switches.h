// The command line of the unattended mode, the same words on both programs:
//   /install <code>   /uninstall <code>|all   /verify <code>|all   /list [/json [/verify]]
//   (/content with /verify: every file's bytes)
//   /?  /help
// each with /log <file> and /wait <seconds>, and /allusers for the shortcuts. Switches
// are matched without regard to case and may begin with "-" as well as "/"; edition
// codes and "all" too.
#pragma once

#include <chrono>
#include <optional>
#include <variant>
#include <vector>

#include "platform/text.h"

namespace quendo {

enum class unattended_action { install, uninstall, uninstall_all, verify, verify_all, list, help };

struct unattended_request {
    unattended_action action = unattended_action::help;
    text edition;            // the code as the catalogue spells it (install, uninstall, verify)
    bool json = false;       // /list as one JSON document
    bool verified = false;   // /list /json with each folder verified
    bool content = false;    // /content: verified by every file's bytes, and what was added
    bool all_users = false;  // the shortcuts on the all-users desktop
    std::optional<text> log_file;
    // How long an installation or removal waits for another one on the machine to end.
    std::chrono::seconds lock_wait{default_lock_wait};
    static constexpr std::chrono::seconds default_lock_wait{600};
};

// Why a command line was refused, in one line.
struct command_line_fault {
    text reason;
};

std::variant<unattended_request, command_line_fault> read_switches(const std::vector<text>& arguments);

// The usage, several lines, "\n" between them.
text usage_text();

}  // namespace quendo
