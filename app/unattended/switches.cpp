/*
 * Parses the unattended command line into an unattended_request or a command_line_fault, and
 * composes the usage text. read_switches walks the arguments once. Switches that take a value
 * consume the next argument through value_after, which moves the shared index. After the walk, the
 * combinations are checked: exactly one action, /json only with /list, and a bare /verify only
 * with /list /json.
 */
#include "app/unattended/switches.h"

#include "model/editions.h"

namespace quendo {

namespace {

// The switch word without its "/" or "-"; empty when `argument` is no switch.
text_view switch_word(text_view argument) {
    // A lone "/" or "-" is no switch; at least one character must follow it.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) return {};
    return argument.substr(1);
}

// A value after /log that reads like one of these is a switch left out, not a file
// name; a Linux path such as /tmp/run.log is still a file name.
bool is_switch_of_ours(text_view argument) {
    const text_view word = switch_word(argument);
    // Having verify in this list also lets a bare /verify be recognised when the next argument is
    // another switch.
    for (const text_view known :
         {u"?", u"help", u"install", u"uninstall", u"verify", u"list", u"json", u"allusers", u"log", u"wait"})
        if (equal_ignoring_case(word, known)) return true;
    return false;
}

std::optional<text> catalogue_spelling(text_view code) {
    // Returns the catalogue's own spelling, so a code typed in another letter case is stored as
    // the catalogue writes it.
    for (const edition& known : editions)
        if (equal_ignoring_case(code, known.code)) return text(known.code);
    return std::nullopt;
}

struct reading {
    unattended_request request;
    std::optional<text> action_word;  // as written, for the two-actions reason
};

// The argument after switch `i`, moving `i` on to it; nothing when there is none.
std::optional<text> value_after(const std::vector<text>& arguments, std::size_t& i) {
    // When the switch is last, returns nothing without moving i. Otherwise i ends on the value, so
    // the loop's ++i skips past it.
    if (i + 1 >= arguments.size()) return std::nullopt;
    return arguments[++i];
}

// A day: longer is a typing mistake, not a wait anyone means.
constexpr std::chrono::seconds longest_wait{86400};

// Leading zeros are allowed: "000010" is ten seconds.
bool read_seconds(const text& digits, std::chrono::seconds& seconds) {
    if (digits.empty()) return false;
    long value = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
        // Checked after every digit, so a long run of digits stops at the first value past a day
        // instead of overflowing long. "86400" is accepted; "86401" fails.
        if (value > longest_wait.count()) return false;
    }
    seconds = std::chrono::seconds(value);
    return true;
}

// "Edition codes:" and the codes in catalogue order, six on the first line, the rest
// on the next, under the first.
text edition_codes_lines() {
    // Codes at rows 0 to 5 go on the first line. Row 6 starts a new line with 14 spaces (the
    // heading's length) plus the usual separating space, so it lines up under the first code.
    constexpr std::size_t codes_on_first_line = 6;
    const text heading = u"Edition codes:";
    text lines = heading;
    for (std::size_t row = 0; row < editions.size(); ++row)
        lines += (row == codes_on_first_line ? u"\n" + text(heading.size(), u' ') + u" " : text(u" ")) +
                 text(editions[row].code);
    return lines + u"\n";
}

}  // namespace

std::variant<unattended_request, command_line_fault> read_switches(const std::vector<text>& arguments) {
    reading r;
    bool wait_given = false;
    const auto fault = [](text reason) { return command_line_fault{std::move(reason)}; };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const text& argument = arguments[i];
        const text_view word = switch_word(argument);
        const auto is = [&](text_view name) { return equal_ignoring_case(word, name); };
        // Returns a default request at once. Later arguments are not read, but any fault in an
        // earlier argument has already been returned.
        if (is(u"?") || is(u"help")) return unattended_request{};
        if (is(u"wait")) {
            // /wait and /log may each appear only once; a second one is a fault rather than an
            // override.
            if (wait_given) return fault(u"/wait is given twice");
            wait_given = true;
            const auto seconds = value_after(arguments, i);
            // A missing value, a non-digit or more than 86400 seconds all give this one fault.
            // "/wait 10" sets lock_wait to ten seconds.
            if (!seconds || !read_seconds(*seconds, r.request.lock_wait))
                return fault(u"/wait needs a number of seconds, at most " + decimal(longest_wait.count()));
            continue;
        }
        if (is(u"log")) {
            if (r.request.log_file) return fault(u"/log is given twice");
            r.request.log_file = value_after(arguments, i);
            // "/log /list" is read as a forgotten file name. "/log /tmp/run.log" is accepted,
            // because "tmp/run.log" is no known switch word.
            if (!r.request.log_file || is_switch_of_ours(*r.request.log_file))
                return fault(u"/log needs a file name");
            continue;
        }
        if (is(u"json") || is(u"allusers")) {
            (is(u"json") ? r.request.json : r.request.all_users) = true;
            continue;
        }
        // Without a code after it, /verify asks /list /json to verify.
        if (is(u"verify") && (i + 1 >= arguments.size() || is_switch_of_ours(arguments[i + 1]))) {
            r.request.verified = true;
            continue;
        }
        const bool install = is(u"install"), uninstall = is(u"uninstall"), verify = is(u"verify"),
                   list = is(u"list");
        // Any argument not matched above is a fault here, including a stray edition code.
        if (!install && !uninstall && !verify && !list) return fault(u"unknown word: " + argument);
        if (r.action_word) return fault(u"two actions at once: " + *r.action_word + u" and " + argument);
        r.action_word = argument;
        if (list) {
            r.request.action = unattended_action::list;
            continue;
        }
        const auto code = value_after(arguments, i);
        if (!code) return fault(argument + u" needs an edition code");
        // "all" is accepted only for uninstall and verify. "/install all" goes on to the catalogue
        // lookup and fails unless an edition code is spelled all.
        if ((uninstall || verify) && equal_ignoring_case(*code, u"all")) {
            r.request.action = uninstall ? unattended_action::uninstall_all : unattended_action::verify_all;
            continue;
        }
        const auto known = catalogue_spelling(*code);
        if (!known) return fault(u"unknown edition code: " + *code);
        r.request.action = install     ? unattended_action::install
                           : uninstall ? unattended_action::uninstall
                                       : unattended_action::verify;
        r.request.edition = *known;
    }
    // Example: "/list /verify" passes the /json check but is refused by the /verify check; "/list
    // /json /verify" is accepted.
    if (!r.action_word) return fault(u"no action: /install, /uninstall, /verify or /list");
    const bool listing = r.request.action == unattended_action::list;
    if (r.request.json && !listing) return fault(u"/json goes with /list");
    if (r.request.verified && !(listing && r.request.json))
        return fault(u"/verify needs an edition code or all, or goes with /list /json");
    return r.request;
}

// The code list comes from edition_codes_lines, so it follows the catalogue. The exit-code lines
// are fixed text.
text usage_text() {
    return u"Usage: quendo-setup /install <code> | /uninstall <code>|all | /verify <code>|all |"
           u" /list [/json [/verify]] [/allusers] [/log <file>] [/wait <seconds>]\n"
           u"  /install <code>    install the edition from the distribution folder; over an\n"
           u"                     incomplete installation, repair it (exit 0 only when whole)\n"
           u"  /uninstall <code>  remove the edition: its folders, shortcuts and record\n"
           u"  /uninstall all     remove every edition and the suite's settings\n"
           u"  /verify <code>|all check every recorded folder against its package, its\n"
           u"                     shortcuts and its record; one line per problem,\n"
           u"                     tab-separated: code, folder, what, path. Changes nothing\n"
           u"  /list              one line per edition, tab-separated: code, caption,\n"
           u"                     package in the distribution folder (yes/no), then for\n"
           u"                     each recorded folder: folder, install stamp, folder there\n"
           u"                     (yes/no). In a field \\\\ \\t \\r \\n stand for a backslash,\n"
           u"                     tab, carriage return and line feed\n"
           u"  /list /json        the same as one JSON document; with /verify, each folder\n"
           u"                     also says whether it is complete, and its problems\n"
           u"  /allusers          the shortcuts on the all-users desktop, for every account\n"
           u"                     (install, uninstall, verify)\n"
           u"  /log <file>        append one line per step to the file (else standard error)\n"
           u"  /wait <seconds>    how long an installation, removal or verification waits\n"
           u"                     for another installation or removal on this machine to\n"
           u"                     end (default 600), then exit code 5\n"
           u"  /?, /help          this text\n"
           u"Switches may begin with / or - and are read in any letter case.\n" +
           edition_codes_lines() +
           u"Exit codes: 0 done (verify: complete); 1 bad command line, or a program folder\n"
           u"Windows cannot name; 2 package not in the distribution folder or edition not\n"
           u"installed; 3 copy or removal failed, or verify found an installation incomplete;\n"
           u"4 run-time error, or standard output or the log could not be written;\n"
           u"5 another installation or removal is running on this machine;\n"
           u"6 the common-dialog control in the system folder did not register, or verify\n"
           u"found it missing or not registered to that file; 7 files in use: the copy could\n"
           u"not write files other programs hold open (close the exam programs on the PC);\n"
           u"8 the copy made no progress for its bound and was stopped.";
}

}  // namespace quendo
