// /verify, the repair by /install, /allusers and /list /json on the recording fake.
#include <gtest/gtest.h>

#include "app/unattended/escaped_fields.h"
#include "tests/fake/recording_platform.h"
#include "tests/unattended/unattended_host_for_tests.h"

namespace quendo::testing {
namespace {

// The product folder the install puts each edition's folder under; css is the tested edition's
// folder inside it, and package is the folder the copy reads from.
const text product = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\";
const text css = product + u"QuendoCSS\\";
const text package = u"Z:\\dist\\QuendoCSS\\";

// Each test gets a fresh recording platform, and a host that runs unattended commands against it
// and captures their output lines.
struct Verification : ::testing::Test {
    recording_platform os;
    host_for_tests host{os};
    // The time of last writing a copy gives its files: the package's, as xcopy keeps it.
    std::function<std::uint64_t(std::uint64_t)> copied_time = [](std::uint64_t t) { return t; };

    // Seeds the platform before any test runs. The three package files get size 5 and the times
    // 100, 101 and 102 in list order, so a copy that changes any single time can be told apart.
    Verification() {
        os.files.insert(u"C:\\WINDOWS\\system32\\comdlg32._ocx");
        os.folders.insert(u"QuendoCSS");
        os.folders.insert(u"Z:\\dist\\QuendoCSS");
        os.folders.insert(package + u"sub");
        os.folders.insert(os.all_users_desktop);
        std::uint64_t time = 100;
        for (const text name : {u"QuendoCSS.exe", u"a.txt", u"sub\\b.txt"}) {
            os.files.insert(package + name);
            os.file_sizes[package + name] = 5;
            os.file_times[package + name] = time++;
        }
        // The copy brings every file of the package, or those a test lets through.
        os.on_wait = [this](const text& command) {
            // Only an awaited command containing xcopy copies; every other awaited command leaves
            // the platform unchanged.
            if (command.find(u"xcopy") == text::npos) return;
            os.folders.insert(css + u"sub");
            // Copies land under css, so their entries never start with package and this loop never
            // copies them again.
            for (const auto& [file, size] : os.file_sizes)
                if (file.starts_with(package)) {
                    // Keeps the path below the package, so package + "sub\\b.txt" becomes css +
                    // "sub\\b.txt".
                    const text copy = css + file.substr(package.size());
                    os.files.insert(copy);
                    os.file_sizes[copy] = size;
                    // Goes through copied_time, so a test can make the copies' times differ from
                    // the package's.
                    os.file_times[copy] = copied_time(os.file_times[file]);
                }
        };
    }
    // Clears the captured lines first, so each run's output can be compared on its own.
    int run(std::vector<text> arguments) {
        host.out.lines.clear();
        return run_unattended(arguments, host);
    }
    // A /verify line: code, folder, what, path, each escaped as /list escapes.
    static text problem(text_view what, text_view path) {
        // Every field except what goes through tab_field, so an expected path matches however its
        // backslashes or tabs are escaped.
        return u"QuendoCSS\t" + tab_field(css) + u"\t" + text(what) + u"\t" + tab_field(path);
    }
    // Returns the first shortcut whose link ends with name; callers must name a shortcut that
    // exists, since no match would dereference end.
    saved_shortcut& shortcut(text_view name) {
        return *std::find_if(os.shortcuts.begin(), os.shortcuts.end(),
                             [&](const auto& s) { return s.link.ends_with(name); });
    }
};

// A clean install verifies with no output. After six kinds of damage, /verify reports each on its
// own line and exits 3 without changing anything. A second /install then repairs all six.
TEST_F(Verification, FindsEveryKindOfDamageChangingNothingAndInstallRepairsIt) {
    ASSERT_EQ(run({u"/install", u"QuendoCSS"}), 0);
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 0);
    EXPECT_TRUE(host.out.lines.empty());

    // One damage of each kind: a missing file, a wrong size, a wrong time, a missing shortcut, a
    // shortcut with another target, and a record value removed.
    os.files.erase(css + u"a.txt");
    os.file_sizes[css + u"sub\\b.txt"] = 4;
    os.file_times[css + u"QuendoCSS.exe"] = 7;
    const text desktop = os.desktop + u"\\";
    os.files.erase(desktop + u"QuendoCSS试卷.lnk");
    shortcut(u"QuendoCSS报告.lnk").target = u"C:\\elsewhere\\Report\\";
    std::erase_if(os.settings, [](const setting& s) { return s.key == u"username"; });
    // Clears the call and command records, so the checks below see only what /verify does.
    os.calls.clear();
    os.commands.clear();

    EXPECT_EQ(run({u"/verify", u"QuendoCSS", u"/log", u"v.log"}), 3);
    // File problems come first in the package's order, then the record, then the shortcuts.
    EXPECT_EQ(host.out.lines, (std::vector<text>{
                                  problem(u"time", css + u"QuendoCSS.exe"),
                                  problem(u"missing", css + u"a.txt"),
                                  problem(u"size", css + u"sub\\b.txt"),
                                  problem(u"record", u"username"),
                                  problem(u"shortcut_missing", desktop + u"QuendoCSS试卷.lnk"),
                                  problem(u"shortcut_target", desktop + u"QuendoCSS报告.lnk"),
                              }));
    // The log's last step states the exit code with its meaning.
    EXPECT_EQ(host.steps(u"v.log").back(), (std::pair<text, text>{u"end", u"exit code 3 (failed)"}));
    // No command ran: /verify only reads.
    EXPECT_TRUE(os.commands.empty());
    // Saving settings or shortcuts, making folders or deleting anything would each be a change, so
    // none of them may appear.
    for (const text& call : os.calls)
        EXPECT_FALSE(call.starts_with(u"settings_save") || call.starts_with(u"save_shortcut") ||
                     call.starts_with(u"make_folder") || call.starts_with(u"Delete"))
            << to_utf8(call);

    // Verifying with all after the repair checks every installed edition and still finds nothing.
    EXPECT_EQ(run({u"/install", u"QuendoCSS"}), 0);
    EXPECT_EQ(run({u"/verify", u"all"}), 0);
    EXPECT_TRUE(host.out.lines.empty());
}

// An install whose copy does not match the package exits 3. Its log still holds the completion
// message, followed by the verification's problems.
TEST_F(Verification, AnInstallationThatDoesNotVerifyEnds3) {
    // Each copy gets a time one more than its source, 101 to 103 instead of 100 to 102, so every
    // copied file fails the time check, a.txt among them.
    copied_time = [](std::uint64_t t) { return t + 1; };  // a copy that loses the times
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"i.log"}), 3);
    const auto steps = host.steps(u"i.log");
    EXPECT_NE(std::find(steps.begin(), steps.end(), std::pair<text, text>{u"message", u"安装完成"}),
              steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), std::pair<text, text>{u"problem time", css + u"a.txt"}),
              steps.end());
}

// Exit 2 both when nothing is installed and when an installed edition's package folder is gone.
TEST_F(Verification, NothingInstalledOrNoPackageIs2) {
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 2);
    EXPECT_EQ(run({u"/verify", u"all"}), 2);
    ASSERT_EQ(run({u"/install", u"QuendoCSS"}), 0);
    // Without its package folder the installed edition cannot be verified; the one line names the
    // folder as recorded in the platform, with no trailing backslash.
    os.folders.erase(u"Z:\\dist\\QuendoCSS");
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 2);
    EXPECT_EQ(host.out.lines, std::vector<text>{problem(u"package_missing", u"Z:\\dist\\QuendoCSS")});
    // An incomplete edition outweighs one that cannot be verified.
    os.settings_save(u"ZELK_NumBrel", u"QuendoEnB", u"path", product + u"QuendoEnB\\");
    os.folders.insert(u"Z:\\dist\\QuendoEnB");
    EXPECT_EQ(run({u"/verify", u"all"}), 3);
    EXPECT_EQ(host.out.lines.size(), 6u) << "the package; the folder, three record values, the shortcut";
}

// With /allusers the shortcuts go to, and are checked on, the desktop every account shows. A
// verify without /allusers looks at the user's own desktop and fails. The uninstall with /allusers
// takes the shortcuts from the shared desktop.
TEST_F(Verification, AllUsersPutsTheShortcutsWhereEveryAccountSeesThemAndTakesThemFromThere) {
    ASSERT_EQ(run({u"/install", u"QuendoCSS", u"/allusers"}), 0);
    // The edition has three shortcuts, each placed under the all-users desktop.
    ASSERT_EQ(os.shortcuts.size(), 3u);
    for (const auto& s : os.shortcuts)
        EXPECT_TRUE(s.link.starts_with(os.all_users_desktop + u"\\")) << to_utf8(s.link);
    EXPECT_EQ(run({u"/verify", u"QuendoCSS", u"/allusers"}), 0);
    EXPECT_EQ(run({u"/verify", u"QuendoCSS"}), 3) << "the user's own desktop has none";
    EXPECT_EQ(run({u"/list", u"/json", u"/verify", u"/allusers"}), 0);
    EXPECT_NE(host.out.lines.at(0).find(u"\"complete\":true"), text::npos);

    // Replaces the copy hook: from here on, an awaited command containing " rd " erases the
    // edition's folders and files from the platform.
    os.on_wait = [this](const text& command) {
        if (command.find(u" rd ") == text::npos) return;
        std::erase_if(os.folders, [](const text& f) { return f.starts_with(product + u"QuendoCSS"); });
        std::erase_if(os.files, [](const text& f) { return f.starts_with(css); });
    };
    // The uninstall removes the shortcuts from the shared desktop and deletes the record from the
    // running account's settings, even with /allusers.
    EXPECT_EQ(run({u"/uninstall", u"QuendoCSS", u"/allusers"}), 0);
    EXPECT_TRUE(os.shortcuts.empty());
    EXPECT_FALSE(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"))
        << "the record was the running account's";
}

// /list /json writes one line: a format number, then every edition with its caption, package flag
// and folders. Adding /verify appends complete and problems to each folder object.
TEST_F(Verification, ListAsJsonHasEveryEditionAndWithVerifyEachFoldersProblems) {
    ASSERT_EQ(run({u"/install", u"QuendoCSS"}), 0);
    os.files.erase(css + u"a.txt");
    EXPECT_EQ(run({u"/list", u"/json"}), 0);
    // Left open after present, so the verified form can append its fields before the closing
    // brace.
    const text folder =
        u"{\"path\":\"C:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\\","
        u"\"installed\":\"2612130845\",\"present\":true";
    // The eight editions with no package and no recorded folder, each with an empty folders array.
    const text others =
        u"{\"code\":\"QuendoCSM\",\"caption\":\"(简体汉字-考场管理)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoCSB\",\"caption\":\"(简体汉字-模拟练习)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoCTS\",\"caption\":\"(繁體漢字-高級管理)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoCTM\",\"caption\":\"(繁體漢字-考場管理)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoCTB\",\"caption\":\"(繁體漢字-模擬練習)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoEnS\",\"caption\":\"(English-Supervisor)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoEnM\",\"caption\":\"(English-Manager)\",\"package\":false,\"folders\":[]},"
        u"{\"code\":\"QuendoEnB\",\"caption\":\"(English-Simulation)\",\"package\":false,\"folders\":[]}]}";
    const text head =
        u"{\"format\":1,\"editions\":[{\"code\":\"QuendoCSS\",\"caption\":\"(简体汉字-高级管理)\","
        u"\"package\":true,\"folders\":[";
    // The installed edition comes first, followed by the other eight in the order shown.
    EXPECT_EQ(host.out.lines, std::vector<text>{head + folder + u"}]}," + others});
    EXPECT_EQ(run({u"/list", u"/json", u"/verify"}), 0);
    // The missing a.txt is the folder's one problem, given with its JSON-escaped path.
    EXPECT_EQ(
        host.out.lines,
        std::vector<text>{head + folder +
                          u",\"complete\":false,\"problems\":[{\"what\":\"missing\",\"path\":"
                          u"\"C:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo\\\\QuendoCSS\\\\a.txt\"}]}]}," +
                          others});
}

TEST(EscapedFields, JsonStringsStayValidAndTellEveryTextApart) {
    const std::pair<text, text> cases[] = {
        {u"plain 汉字", u"\"plain 汉字\""},
        {u"q\"b\\s/", u"\"q\\\"b\\\\s/\""},
        {u"\n\r\t\b\f", u"\"\\n\\r\\t\\u0008\\u000c\""},
        {text(u"\0\x1f\x7f", 3), u"\"\\u0000\\u001f\x7f\""},
        {u"\U0001F600", u"\"\U0001F600\""},                                 // a pair stays one character
        {text(1, char16_t(0xDC80)) + u"x", u"\"\\udc80x\""},                // a Linux name's stray byte
        {text(1, char16_t(0xD83D)), u"\"\\ud83d\""},                        // a high half at the end
        {text{char16_t(0xDE00), char16_t(0xD83D)}, u"\"\\ude00\\ud83d\""},  // halves the wrong way round
    };
    // The failure message converts the expected JSON to UTF-8 so it can be printed.
    for (const auto& [value, json] : cases) EXPECT_EQ(json_string(value), json) << to_utf8(json);
}

// tab_field escapes backslash, tab, carriage return and newline with a backslash and a letter, so
// a value can never split a line or a field; other text, such as Chinese and spaces, is kept.
TEST(EscapedFields, TabFieldsKeepTheirLineAndField) {
    EXPECT_EQ(tab_field(u"C:\\a\tb\r\nc"), u"C:\\\\a\\tb\\r\\nc");
    EXPECT_EQ(tab_field(u"汉字 x"), u"汉字 x");
}

TEST(EscapedFields, TabFieldsAreValidUtf8WithoutControlCharacters) {
    const std::pair<text, text> cases[] = {
        {text(u"\0\x01\x1b[2J", 6), u"\\u0000\\u0001\\u001b[2J"},
        {u"\x7f\x80\x9b\xa0", u"\\u007f\\u0080\\u009b\xa0"},  // DEL and C1 controls; NBSP stays
        {text(1, char16_t(0xDC80)) + u"x", u"\\udc80x"},      // a stray byte of a Linux name
        {text{char16_t(0xDE00), char16_t(0xD83D)}, u"\\ude00\\ud83d"},
        {u"\U0001F600", u"\U0001F600"},  // a pair stays one character
    };
    for (const auto& [value, field] : cases) {
        EXPECT_EQ(tab_field(value), field) << to_utf8(field);
        // Converting to UTF-8 and back gives the same text only when the field has no lone
        // surrogate, which has no UTF-8 encoding.
        EXPECT_EQ(from_utf8(to_utf8(tab_field(value))), tab_field(value)) << "no byte of its own";
    }
}

}  // namespace
}  // namespace quendo::testing
