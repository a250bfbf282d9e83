// The settings calls with an empty application or section, which every binding refuses
// alike: such a name addresses the key above the one meant, so a read would see another
// program's settings and a delete would take every program's settings with it. The
// sandbox machine's suite, the Win32 suite under wine and the recording fake's own suite
// run this one check, each on its own store.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/run_time_error.h"
#include "platform/services.h"

namespace quendo::testing {

// Each call fails with run-time error 5, and the section saved first is still there as
// it was. APP names an application the caller may write to.
inline void expect_empty_settings_names_refused(services& os, const text& app) {
    os.settings_save(app, u"QuendoCSS", u"path", u"C:\\kept\\");
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"save, no application", [&] { os.settings_save(u"", u"QuendoCSS", u"path", u"x"); }},
        {"save, no section", [&] { os.settings_save(app, u"", u"path", u"x"); }},
        {"read, no application", [&] { os.settings_read_all(u"", u"QuendoCSS"); }},
        {"read, no section", [&] { os.settings_read_all(app, u""); }},
        {"delete a section, no application", [&] { os.settings_delete(u"", u"QuendoCSS"); }},
        {"delete a section, no section", [&] { os.settings_delete(app, u""); }},
        {"delete an application, no name", [&] { os.settings_delete(u""); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        int number = 0;
        try {
            call();
        } catch (const run_time_error& e) {
            number = e.number();
        }
        EXPECT_EQ(number, 5);
    }
    const settings_pairs kept{{u"path", u"C:\\kept\\"}};
    EXPECT_EQ(os.settings_read_all(app, u"QuendoCSS"), std::optional(kept));
}

}  // namespace quendo::testing
