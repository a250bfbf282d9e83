/*
 * Reads the command lines of the emulated cmd, regsvr32 and reg into request variants, touching
 * only the text. read_unswitched and read_word cut a line into words as the interpreter does.
 * parse_cmd skips cmd's own switches, strips an opening quote pair, expands %NAME%, drops leading
 * "@" and refuses operators. It then hands the split command to parse_copy, parse_xcopy or
 * parse_rd by its name. A line that cannot run becomes a `refused` with message and exit code; an
 * empty one becomes `nothing`.
 */
#include "platform/sandbox/wincmd/command_parser.h"

#include "platform/sandbox/environment_file.h"

namespace quendo::wincmd {

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::size_t skip_blanks(text_view s, std::size_t i) {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
}

// The text from i on up to an unquoted blank or "/": quotes toggle grouping and are
// taken out.
text read_unswitched(text_view s, std::size_t& i) {
    // A quote left open groups to the end of the line. For example, `"a b"c/y` gives `a bc` and
    // leaves i on the "/".
    text value;
    bool quoted = false;
    while (i < s.size()) {
        const char16_t c = s[i];
        if (c == u'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && (is_blank(c) || c == u'/')) break;
        value += c;
        ++i;
    }
    return value;
}

// One word from i on (a "/" at its very start makes it a switch, ended by the next "/").
word read_word(text_view s, std::size_t& i) {
    word w;
    // The caller guarantees i < s.size(). A switch ends at a blank, at the next "/" or at a quote,
    // so "/y/e" is two switches, and in `/y"x"` the `"x"` is the next word.
    if (s[i] == u'/') {
        w.is_switch = true;
        w.value += s[i++];
        while (i < s.size() && !is_blank(s[i]) && s[i] != u'/' && s[i] != u'"') w.value += s[i++];
        return w;
    }
    w.value = read_unswitched(s, i);
    return w;
}

// The interpreter's operators, which this emulator does not run; outside quotes only.
std::optional<char16_t> operator_in(text_view command) {
    bool quoted = false;
    // The first operator outside quotes is returned; after an unclosed quote, none is seen.
    for (char16_t c : command) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^'))
            return c;
    }
    return std::nullopt;
}

// The value keeps its "/", so names are given with it; case does not matter.
bool is_switch(const word& w, text_view name) { return w.is_switch && equal_ignoring_case(w.value, name); }

refused syntax_incorrect() { return {u"The syntax of the command is incorrect.", 1}; }

cmd_request parse_copy(const split_command& c) {
    copy_request r;
    std::vector<text> paths;
    for (const auto& w : c.words) {
        // Of /y and /-y, the later one wins.
        if (is_switch(w, u"/y"))
            r.overwrite = true;
        else if (is_switch(w, u"/-y"))
            r.overwrite = false;
        else if (is_switch(w, u"/b") || is_switch(w, u"/v") || is_switch(w, u"/d") || is_switch(w, u"/n") ||
                 is_switch(w, u"/z"))
            continue;
        else if (w.is_switch)
            return refused{u"Invalid switch - " + w.value, 1};
        else
            paths.push_back(w.value);
    }
    // Copy takes one or two paths: the source, then the destination.
    if (paths.empty() || paths.size() > 2) return syntax_incorrect();
    for (const auto& p : paths)
        if (p.find(u'+') != text::npos) return refused{u"quendo-wincmd: copy does not join files with +", 1};
    r.source = paths[0];
    if (paths.size() == 2) r.destination = paths[1];
    return r;
}

cmd_request parse_xcopy(const split_command& c) {
    xcopy_request r;
    std::vector<text> paths;
    for (const auto& w : c.words) {
        if (!w.is_switch) {
            paths.push_back(w.value);
            continue;
        }
        // /e also turns on /s.
        if (is_switch(w, u"/e"))
            r.subfolders = r.empty_folders = true;
        else if (is_switch(w, u"/s"))
            r.subfolders = true;
        else if (is_switch(w, u"/y"))
            r.overwrite = true;
        else if (is_switch(w, u"/-y"))
            r.overwrite = false;
        else if (is_switch(w, u"/i"))
            r.assume_folder = true;
        else if (is_switch(w, u"/r"))
            r.read_only_replaced = true;
        else if (is_switch(w, u"/q") || is_switch(w, u"/f") || is_switch(w, u"/c") || is_switch(w, u"/h") ||
                 is_switch(w, u"/k") || is_switch(w, u"/v"))
            continue;
        else
            return refused{u"Invalid switch - " + w.value, 4};
    }
    // Unlike copy, xcopy's refusals end with exit code 4.
    if (paths.empty() || paths.size() > 2) return refused{u"Invalid number of parameters", 4};
    r.source = paths[0];
    if (paths.size() == 2) r.destination = paths[1];
    return r;
}

cmd_request parse_rd(const split_command& c) {
    rd_request r;
    for (const auto& w : c.words) {
        if (is_switch(w, u"/s"))
            r.tree = true;
        else if (is_switch(w, u"/q"))
            r.quiet = true;
        else if (w.is_switch)
            return refused{u"Invalid switch - \"" + w.value.substr(1) + u"\".", 1};
        else
            r.folders.push_back(w.value);
    }
    if (r.folders.empty()) return syntax_incorrect();
    return r;
}

}  // namespace

split_command split_words(text_view command) {
    split_command out;
    std::size_t i = skip_blanks(command, 0);
    // The command word ends as a word does: "xcopy/e" is xcopy with its switch.
    out.name = read_unswitched(command, i);
    while ((i = skip_blanks(command, i)) < command.size()) out.words.push_back(read_word(command, i));
    return out;
}

text unknown_command_message(text_view name) {
    return u"'" + text(name) +
           u"' is not recognized as an internal or external command,\noperable program or batch file.";
}

text expand_variables(text_view command, const std::vector<text>& environment) {
    text out;
    std::size_t i = 0;
    while (i < command.size()) {
        // An unknown name does not consume its closing "%". With only Y set to 1, "%X%Y%" becomes
        // "%X1". "%%" is kept, since its name is empty.
        if (command[i] == u'%') {
            const auto close = command.find(u'%', i + 1);
            if (close != text_view::npos && close > i + 1) {
                if (auto value =
                        sandbox::find_environment_value(environment, command.substr(i + 1, close - i - 1))) {
                    out += *value;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Not a variable: the "%" stays, and the text after it is read again.
        out += command[i++];
    }
    return out;
}

cmd_request parse_cmd(text_view arguments, const std::vector<text>& environment) {
    std::size_t i = 0;
    std::optional<std::size_t> command_at;
    while ((i = skip_blanks(arguments, i)) < arguments.size()) {
        // A word that is not a switch, met before /c or /k, ends the search, and the line is
        // refused.
        if (arguments[i] != u'/') break;
        // The letter is compared in either case. A "/" at the very end reads as '\0' and is
        // skipped like any other switch.
        const char16_t s = i + 1 < arguments.size() ? fold_case(arguments[i + 1]) : u'\0';
        if (s == u'C' || s == u'K') {
            // The command starts right after the letter, so "/ccopy a b" is read as "copy a b".
            command_at = i + 2;
            break;
        }
        // Another switch of the interpreter's own (/d, /q, /a, /u, /e:on, ...): no effect
        // here (the machine has no AutoRun commands for /d to skip).
        ++i;
        while (i < arguments.size() && !is_blank(arguments[i]) && arguments[i] != u'/') ++i;
    }
    if (!command_at) return refused{u"quendo-wincmd: cmd runs one command, given after /c", 1};

    text command(arguments.substr(*command_at));
    std::size_t start = skip_blanks(command, 0);
    // The last quote is erased first, so `start` still marks the first quote. A lone quote (last
    // == start) is erased only once: `"copy a b"` becomes `copy a b`.
    if (start < command.size() && command[start] == u'"') {
        const auto last = command.rfind(u'"');
        command.erase(last, 1);
        if (last != start) command.erase(start, 1);
    }
    // Expansion runs before the operator check, so a value that holds "&" is refused as well.
    command = expand_variables(command, environment);
    start = skip_blanks(command, 0);
    while (start < command.size() && command[start] == u'@') start = skip_blanks(command, start + 1);
    command.erase(0, start);
    if (command.empty()) return nothing{};
    if (auto op = operator_in(command))
        return refused{u"quendo-wincmd: the operator " + text(1, *op) + u" is not supported", 1};

    const split_command c = split_words(command);
    if (equal_ignoring_case(c.name, u"copy")) return parse_copy(c);
    // xcopy by its bare name, or by its full path in the machine's system folder.
    if (equal_ignoring_case(c.name, u"xcopy") || equal_ignoring_case(c.name, u"xcopy.exe") ||
        equal_ignoring_case(c.name, u"C:\\WINDOWS\\system32\\xcopy.exe"))
        return parse_xcopy(c);
    if (equal_ignoring_case(c.name, u"rd") || equal_ignoring_case(c.name, u"rmdir")) return parse_rd(c);
    // A line that begins with a switch, such as "/x", leaves the name empty and runs nothing.
    if (c.name.empty()) return nothing{};
    return refused{unknown_command_message(c.name), 1};
}

std::variant<regsvr32_request, refused> parse_regsvr32(text_view arguments) {
    regsvr32_request r;
    for (std::size_t i = 0; (i = skip_blanks(arguments, i)) < arguments.size();) {
        const word w = read_word(arguments, i);
        if (is_switch(w, u"/s"))
            r.silent = true;
        else if (is_switch(w, u"/u"))
            r.unregister = true;
        else if (w.is_switch)
            return refused{u"Unrecognized flag: " + w.value, 1};
        else if (!w.value.empty())
            r.files.push_back(w.value);
    }
    if (r.files.empty()) return refused{u"No DLL name specified.", 1};
    return r;
}

std::variant<reg_query_request, refused> parse_reg(text_view arguments) {
    std::vector<word> words;
    for (std::size_t i = 0; (i = skip_blanks(arguments, i)) < arguments.size();)
        words.push_back(read_word(arguments, i));
    const refused invalid{u"ERROR: Invalid syntax.\nType \"REG QUERY /?\" for usage.", 1};
    // Without a leading "query" (in any case), the message points to REG /? rather than REG QUERY
    // /?.
    if (words.empty() || words[0].is_switch || !equal_ignoring_case(words[0].value, u"query"))
        return refused{u"ERROR: Invalid syntax.\nType \"REG /?\" for usage.", 1};
    reg_query_request r;
    bool have_key = false;
    for (std::size_t k = 1; k < words.size(); ++k) {
        const word& w = words[k];
        if (is_switch(w, u"/s")) {
            r.subkeys = true;
        } else if (is_switch(w, u"/v")) {
            // /v takes the next word as the value name and may appear only once; a second key or
            // an unknown switch makes the line invalid.
            if (r.value || k + 1 >= words.size() || words[k + 1].is_switch) return invalid;
            r.value = words[++k].value;
        } else if (w.is_switch || have_key) {
            return invalid;
        } else {
            r.key = w.value;
            have_key = true;
        }
    }
    if (!have_key) return invalid;
    return r;
}

}  // namespace quendo::wincmd
