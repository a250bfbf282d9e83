// The whole utility on the recording fake, driven headless.
#pragma once

#include "app/application.h"
#include "tests/fake/recording_platform.h"

namespace quendo::testing {

struct utility_under_test {
    recording_platform os;
    headless_screen screen;
    forms ui{screen};
    common shared;

    utility_under_test() { define_forms(ui, os, shared); }
    void start() { ui.start(startup_form_name); }
    // The names of the open forms, in order.
    std::vector<text> open_form_names() const {
        std::vector<text> names;
        for (const form* f : ui.open_forms()) names.emplace_back(f->name());
        return names;
    }
};

}  // namespace quendo::testing
