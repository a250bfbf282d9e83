// The utility on the recording fake, started and with the install form open.
#pragma once

#include <initializer_list>

#include "tests/fake/utility_under_test.h"

namespace quendo::testing {

struct install_fixture {
    utility_under_test u;

    // Packages present in the working folder, then start and open the install form.
    explicit install_fixture(std::initializer_list<text_view> packages = {}) {
        u.os.files.insert(u"C:\\WINDOWS\\system32\\comdlg32._ocx");
        // Listed from the working folder, copied from the distribution folder: the same.
        for (text_view code : packages) {
            u.os.folders.insert(text(code));
            u.os.folders.insert(u.os.distribution_folder + u"\\" + text(code));
        }
        u.start();
        u.ui.click(u"Main", u"Command1", 0);
        u.os.calls.clear();
        u.os.commands.clear();
    }

    form& install() { return *u.ui.find(u"install"); }
    control_state& control(text_view name, int index = layout::no_index) {
        return install().control(name, index);
    }
    std::vector<int> ticks() {
        return {control(u"Check1", 0).value, control(u"Check1", 1).value, control(u"Check1", 2).value};
    }
    void choose(int item) { u.ui.choose(u"install", u"Combo1", item); }
    void go() { u.ui.click(u"install", u"btn_go"); }
};

}  // namespace quendo::testing
