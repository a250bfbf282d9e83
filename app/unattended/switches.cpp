#include "app/unattended/switches.h"

#include "model/editions.h"

namespace quendo {

namespace {

// The switch word without its "/" or "-"; empty when `argument` is no switch.
text_view switch_word(text_view argument) {
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) return {};
    return argument.substr(1);
}

std::optional<text> catalogue_spelling(text_view code) {
    for (const text& known : uninstall_walk())
        if (equal_ignoring_case(code, known)) return known;
    return std::nullopt;
}

struct reading {
    unattended_request request;
    std::optional<text> action_word;  // as written, for the two-actions reason
};

// The argument after switch `i`, moving `i` on to it; nothing when there is none.
std::optional<text> value_after(const std::vector<text>& arguments, std::size_t& i) {
    if (i + 1 >= arguments.size()) return std::nullopt;
    return arguments[++i];
}

// A day: longer is a typing mistake, not a wait anyone means.
constexpr std::chrono::seconds longest_wait{86400};

bool read_seconds(const text& digits, std::chrono::seconds& seconds) {
    if (digits.empty() || digits.size() > 5) return false;
    long value = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    if (value > longest_wait.count()) return false;
    seconds = std::chrono::seconds(value);
    return true;
}

}  // namespace

std::variant<unattended_request, command_line_fault> read_switches(
    const std::vector<text>& arguments) {
    reading r;
    bool wait_given = false;
    const auto fault = [](text reason) { return command_line_fault{std::move(reason)}; };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const text& argument = arguments[i];
        const text_view word = switch_word(argument);
        const auto is = [&](text_view name) { return equal_ignoring_case(word, name); };
        if (is(u"?") || is(u"help")) return unattended_request{};
        if (is(u"wait")) {
            if (wait_given) return fault(u"/wait is given twice");
            wait_given = true;
            const auto seconds = value_after(arguments, i);
            if (!seconds || !read_seconds(*seconds, r.request.lock_wait))
                return fault(u"/wait needs a number of seconds, at most " + decimal(longest_wait.count()));
            continue;
        }
        if (is(u"log")) {
            if (r.request.log_file) return fault(u"/log is given twice");
            r.request.log_file = value_after(arguments, i);
            if (!r.request.log_file) return fault(u"/log needs a file name");
            continue;
        }
        const bool install = is(u"install"), uninstall = is(u"uninstall"), list = is(u"list");
        if (!install && !uninstall && !list) return fault(u"unknown word: " + argument);
        if (r.action_word)
            return fault(u"two actions at once: " + *r.action_word + u" and " + argument);
        r.action_word = argument;
        if (list) {
            r.request.action = unattended_action::list;
            continue;
        }
        const auto code = value_after(arguments, i);
        if (!code) return fault(argument + u" needs an edition code");
        if (uninstall && equal_ignoring_case(*code, u"all")) {
            r.request.action = unattended_action::uninstall_all;
            continue;
        }
        const auto known = catalogue_spelling(*code);
        if (!known) return fault(u"unknown edition code: " + *code);
        r.request.action = install ? unattended_action::install : unattended_action::uninstall;
        r.request.edition = *known;
    }
    if (!r.action_word) return fault(u"no action: /install, /uninstall or /list");
    return r.request;
}

text usage_text() {
    return u"Usage: quendo-setup /install <code> | /uninstall <code> | /uninstall all | /list"
           u" [/log <file>] [/wait <seconds>]\n"
           u"  /install <code>    install the edition from the distribution folder\n"
           u"  /uninstall <code>  remove the edition: its folder, shortcuts and record\n"
           u"  /uninstall all     remove every edition and the suite's settings\n"
           u"  /list              one line per edition, tab-separated: code, caption,\n"
           u"                     package in the distribution folder (yes/no), then for\n"
           u"                     each recorded folder: folder, install stamp, folder there\n"
           u"                     (yes/no)\n"
           u"  /log <file>        append one line per step to the file (else standard error)\n"
           u"  /wait <seconds>    how long to wait for another installation or removal on\n"
           u"                     this machine to end (default 600), then exit code 5\n"
           u"  /?, /help          this text\n"
           u"Switches may begin with / or - and are read in any letter case.\n"
           u"Edition codes: QuendoCSS QuendoCSM QuendoCSB QuendoCTS QuendoCTM QuendoCTB\n"
           u"               QuendoEnS QuendoEnM QuendoEnB\n"
           u"Exit codes: 0 done; 1 bad command line; 2 package not in the distribution folder\n"
           u"or edition not installed; 3 copy or removal failed; 4 run-time error;\n"
           u"5 another installation or removal is running on this machine.";
}

}  // namespace quendo
