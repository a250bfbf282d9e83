// The unattended command line: the words, their spellings, and what is refused.
#include <gtest/gtest.h>

#include "app/unattended/switches.h"

namespace quendo::testing {
namespace {

// Builds an argument vector from UTF-16 literals, one text per pointer, so each case below reads
// like a typed command line.
std::vector<text> words(std::initializer_list<const char16_t*> list) { return {list.begin(), list.end()}; }

// One expected parse: the words and every field read_switches must set. The three flags default to
// false, so a case that leaves them out asserts that they stay off.
struct accepted_case {
    std::vector<text> arguments;
    unattended_action action;
    // The canonical spelling of the code, whatever case was typed: "quendoens" must come back as
    // "QuendoEnS". It stays empty for list, help and the two "all" actions.
    text edition;
    // Empty unless /log was given, so a case without /log also checks that no file name is
    // invented.
    std::optional<text> log_file;
    bool json = false, verified = false, all_users = false;
};

// Switches match with either a / or a - prefix and in any letter case. The word "all" turns
// /uninstall and /verify into their _all actions, and /? or -Help wins even over a later action
// with an unknown code.
TEST(Switches, AcceptsEachActionInAnySpelling) {
    // Trailing values in a case fill json, verified and all_users in their declared order, so a
    // case ending in true, true means /json and /verify were both given.
    const accepted_case cases[] = {
        {words({u"/install", u"QuendoCSS"}), unattended_action::install, u"QuendoCSS", {}},
        {words({u"-INSTALL", u"quendoens"}), unattended_action::install, u"QuendoEnS", {}},
        {words({u"/Uninstall", u"QuendoCTM"}), unattended_action::uninstall, u"QuendoCTM", {}},
        {words({u"/uninstall", u"ALL"}), unattended_action::uninstall_all, u"", {}},
        {words({u"-list"}), unattended_action::list, u"", {}},
        {words({u"/log", u"C:\\logs\\pc 7.log", u"/install", u"QuendoCSB"}), unattended_action::install,
         u"QuendoCSB", u"C:\\logs\\pc 7.log"},
        // The file after /log may itself begin like a switch: a Linux path.
        {words({u"/list", u"-LOG", u"/tmp/list.log"}), unattended_action::list, u"", u"/tmp/list.log"},
        {words({u"/verify", u"quendocsm"}), unattended_action::verify, u"QuendoCSM", {}},
        {words({u"-Verify", u"All", u"/allusers"}),
         unattended_action::verify_all,
         u"",
         {},
         false,
         false,
         true},
        {words({u"/list", u"/json"}), unattended_action::list, u"", {}, true},
        // Without a code, /verify asks the list to verify, wherever it stands.
        {words({u"/list", u"/json", u"/verify"}), unattended_action::list, u"", {}, true, true},
        {words({u"/VERIFY", u"/list", u"-json", u"/log", u"v.log"}), unattended_action::list, u"", u"v.log",
         true, true},
        {words({u"/install", u"QuendoCSS", u"/AllUsers"}),
         unattended_action::install,
         u"QuendoCSS",
         {},
         false,
         false,
         true},
        {words({u"/?"}), unattended_action::help, u"", {}},
        {words({u"-Help", u"/install", u"nonsense"}), unattended_action::help, u"", {}},
    };
    for (const auto& c : cases) {
        const auto read = read_switches(c.arguments);
        // ASSERT stops at the first refusal, so std::get below never reads a fault. The first word
        // is streamed to name the failing case.
        ASSERT_TRUE(std::holds_alternative<unattended_request>(read)) << to_utf8(c.arguments[0]);
        const auto& request = std::get<unattended_request>(read);
        EXPECT_EQ(request.action, c.action) << to_utf8(c.arguments[0]);
        EXPECT_EQ(request.edition, c.edition);
        // Compares optionals, so a case without /log must read back as absent.
        EXPECT_EQ(request.log_file, c.log_file);
        EXPECT_EQ(request.json, c.json);
        EXPECT_EQ(request.verified, c.verified);
        EXPECT_EQ(request.all_users, c.all_users);
    }
}

// /wait takes whole seconds, leading zeros allowed, up to 86400. Without it the wait is 10
// minutes.
TEST(Switches, TheWaitForAnotherRunIsTenMinutesUnlessGiven) {
    const auto wait_of = [](std::vector<text> arguments) {
        // std::get throws if the words are refused, so a refusal here fails the test by exception.
        return std::get<unattended_request>(read_switches(arguments)).lock_wait;
    };
    EXPECT_EQ(wait_of(words({u"/install", u"QuendoCSS"})), std::chrono::minutes(10));
    EXPECT_EQ(wait_of(words({u"/install", u"QuendoCSS", u"/Wait", u"0"})), std::chrono::seconds(0));
    // 86400 s is exactly 24 hours, the largest value accepted. The same number with leading zeros,
    // 0000086400, also passes, while 0000086401 is refused below.
    EXPECT_EQ(wait_of(words({u"-wait", u"86400", u"/uninstall", u"all"})), std::chrono::hours(24));
    EXPECT_EQ(wait_of(words({u"/list", u"/wait", u"000010"})), std::chrono::seconds(10));
    EXPECT_EQ(wait_of(words({u"/list", u"/wait", u"0000086400"})), std::chrono::hours(24));
}

TEST(Switches, TheUsageNamesTheNineCodesOnTwoLines) {
    const text usage = usage_text();
    // An exact substring: six codes on the first line, three on a continuation indented 15 spaces
    // (the length of "Edition codes: "), and "Exit codes:" straight after.
    EXPECT_NE(usage.find(u"\nEdition codes: QuendoCSS QuendoCSM QuendoCSB QuendoCTS QuendoCTM QuendoCTB\n"
                         u"               QuendoEnS QuendoEnM QuendoEnB\nExit codes:"),
              text::npos);
}

// Each pair is the words and the exact reason. A reason quotes a switch as typed, so "-list" stays
// "-list". A word after /log that is itself a switch counts as a missing file name, while the path
// /tmp/list.log above is accepted. /verify alone, without /list /json, is "no action".
TEST(Switches, RefusesWithAReason) {
    const std::pair<std::vector<text>, text> cases[] = {
        {words({u"/install"}), u"/install needs an edition code"},
        {words({u"/install", u"QuendoXXS"}), u"unknown edition code: QuendoXXS"},
        {words({u"/install", u"all"}), u"unknown edition code: all"},
        {words({u"/uninstall"}), u"/uninstall needs an edition code"},
        {words({u"/install", u"QuendoCSS", u"/uninstall", u"QuendoCSS"}),
         u"two actions at once: /install and /uninstall"},
        {words({u"/list", u"-list"}), u"two actions at once: /list and -list"},
        {words({u"/list", u"/log"}), u"/log needs a file name"},
        {words({u"/list", u"/log", u"a", u"/log", u"b"}), u"/log is given twice"},
        {words({u"/log", u"a.log"}), u"no action: /install, /uninstall, /verify or /list"},
        // A switch after /log is one left out, not a file named like it.
        {words({u"/list", u"/log", u"/install"}), u"/log needs a file name"},
        {words({u"/list", u"-log", u"-JSON"}), u"/log needs a file name"},
        {words({u"/verify"}), u"no action: /install, /uninstall, /verify or /list"},
        {words({u"/verify", u"QuendoXXS"}), u"unknown edition code: QuendoXXS"},
        {words({u"/list", u"/verify"}), u"/verify needs an edition code or all, or goes with /list /json"},
        {words({u"/install", u"QuendoCSS", u"/verify"}),
         u"/verify needs an edition code or all, or goes with /list /json"},
        {words({u"/uninstall", u"all", u"/json"}), u"/json goes with /list"},
        {words({u"/verify", u"all", u"/list"}), u"two actions at once: /verify and /list"},
        {words({u"/list", u"/wait", u"0000086401"}), u"/wait needs a number of seconds, at most 86400"},
        {words({u"install", u"QuendoCSS"}), u"unknown word: install"},
        {words({u"/list", u"/silent"}), u"unknown word: /silent"},
        {words({u"/"}), u"unknown word: /"},
        {words({u"/list", u"/wait"}), u"/wait needs a number of seconds, at most 86400"},
        {words({u"/list", u"/wait", u"-5"}), u"/wait needs a number of seconds, at most 86400"},
        {words({u"/list", u"/wait", u"86401"}), u"/wait needs a number of seconds, at most 86400"},
        {words({u"/list", u"/wait", u"1", u"-WAIT", u"2"}), u"/wait is given twice"},
        {words({u"/install", u"QuendoCSS", u"/content"}), u"/content goes with /verify"},
        {words({u"/list", u"/json", u"/content"}), u"/content goes with /verify"},
    };
    for (const auto& [arguments, reason] : cases) {
        const auto read = read_switches(arguments);
        // The reason is streamed so that a case which was accepted instead of refused is named in
        // the failure.
        ASSERT_TRUE(std::holds_alternative<command_line_fault>(read)) << to_utf8(reason);
        EXPECT_EQ(std::get<command_line_fault>(read).reason, reason);
    }
}

// /content, before or after the code, goes with /verify <code>|all and /list /json /verify.
TEST(Switches, ContentGoesWithEachVerification) {
    // Four placements: /content after the code, before /verify, and before or after /verify in the
    // list form. Each one must set content.
    for (const auto& arguments :
         {words({u"/verify", u"QuendoCSS", u"/content"}), words({u"-CONTENT", u"/verify", u"all"}),
          words({u"/list", u"/json", u"/verify", u"/content"}),
          words({u"/list", u"/json", u"/content", u"/verify"})}) {
        const auto read = read_switches(arguments);
        ASSERT_TRUE(std::holds_alternative<unattended_request>(read)) << to_utf8(arguments.back());
        EXPECT_TRUE(std::get<unattended_request>(read).content);
    }
    // Without /content the flag stays false.
    const auto plain = read_switches(words({u"/verify", u"QuendoCSS"}));
    EXPECT_FALSE(std::get<unattended_request>(plain).content);
}

}  // namespace
}  // namespace quendo::testing
