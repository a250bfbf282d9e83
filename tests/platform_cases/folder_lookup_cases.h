// The cases of open_folder, its find and its open_file that every binding passes alike: the sandbox
// machine's suite, the fake's and the Win32 suite under wine run this one table, each
// making the files its own way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace quendo::testing {

struct folder_lookup_case {
    const char* what;
    std::vector<text> folders;  // made in a fresh folder first
    std::vector<text> files;    // made there too, each holding the 5 bytes "12345"
    text opened;                // below the fresh folder; empty for the folder itself
    bool opens;                 // whether open_folder gives a folder
    text name;                  // looked up in it
    std::optional<text> found;  // the entry's name as the folder holds it; nothing for none
    bool found_folder = false;
};

inline const std::vector<folder_lookup_case> folder_lookup_cases = {
    {"a file there as written", {}, {u"安装.txt", u"other.txt"}, {}, true, u"安装.txt", u"安装.txt"},
    {"a name in another case finds the entry as the folder holds it",
     {},
     {u"QuendoCSS.exe"},
     {},
     true,
     u"quendocss.EXE",
     u"QuendoCSS.exe"},
    {"a missing name", {}, {u"a.txt"}, {}, true, u"b.txt", std::nullopt},
    {"a folder where a file is expected is found as a folder",
     {u"FormPaper"},
     {},
     {},
     true,
     u"formpaper",
     u"FormPaper",
     true},
    {"a file of a subfolder is not in the folder",
     {u"sub"},
     {u"sub\\x.txt"},
     {},
     true,
     u"x.txt",
     std::nullopt},
    {"a subfolder opened in another case",
     {u"Sub"},
     {u"Sub\\程序.exe"},
     u"SUB\\",
     true,
     u"程序.EXE",
     u"程序.exe"},
    {"a missing folder does not open", {}, {}, u"missing", false, {}, std::nullopt},
    {"a file does not open as a folder", {}, {u"a.txt"}, u"a.txt", false, {}, std::nullopt},
};

// Opens the case's folder below `fresh` (the fresh folder's path, with the files made)
// and looks its name up.
inline void expect_folder_lookup(services& os, const text& fresh, const folder_lookup_case& c) {
    const auto folder = os.open_folder(fresh + u"\\" + c.opened);
    ASSERT_EQ(folder != nullptr, c.opens);
    // The same folder reached from the fresh one a level at a time, as a walk opens it.
    auto descended = os.open_folder(fresh);
    for (std::size_t at = 0; descended && at < c.opened.size();) {
        auto end = c.opened.find(u'\\', at);
        if (end == text::npos) end = c.opened.size();
        descended = descended->open_folder(c.opened.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(descended != nullptr, c.opens) << "opened a level at a time";
    if (!folder) return;
    const auto entry = folder->find(c.name);
    ASSERT_EQ(entry.has_value(), c.found.has_value());
    // The file the lookup finds is the one opened for reading, and only a file is.
    const auto file = folder->open_file(c.name);
    ASSERT_EQ(file != nullptr, entry && !entry->is_folder);
    if (file) {
        char bytes[8] = {};
        EXPECT_EQ(file->read(bytes, sizeof bytes), std::optional<std::size_t>(5));
        EXPECT_EQ(std::string(bytes, 5), "12345");
        EXPECT_EQ(file->read(bytes, sizeof bytes), std::optional<std::size_t>(0)) << "past its end";
    }
    if (entry) {
        EXPECT_EQ(to_utf8(entry->name), to_utf8(*c.found));
        EXPECT_EQ(entry->is_folder, c.found_folder);
        EXPECT_EQ(entry->size, c.found_folder ? 0u : 5u);
        EXPECT_EQ(entry->written != 0, !c.found_folder) << "a file's time of last writing";
    }

    // The folder reached a level at a time finds the same, and lists it with its size and time.
    const auto again = descended->find(c.name);
    ASSERT_EQ(again.has_value(), entry.has_value());
    if (!entry) return;
    EXPECT_EQ(to_utf8(again->name), to_utf8(entry->name));
    const auto listed = descended->contents();
    const auto in_listing = std::find_if(listed.begin(), listed.end(),
                                         [&](const folder_entry& e) { return e.name == entry->name; });
    ASSERT_NE(in_listing, listed.end());
    EXPECT_EQ(in_listing->is_folder, entry->is_folder);
    EXPECT_EQ(in_listing->size, entry->size);
    EXPECT_EQ(in_listing->written, entry->written);
}

}  // namespace quendo::testing
