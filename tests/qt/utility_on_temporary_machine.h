// The whole utility on the Qt front end over a fresh sandbox machine in a temporary
// folder, started from a distribution folder that is also its working folder, as the
// run command starts it. The user's own machine is never touched.
#pragma once

#include <filesystem>

#include "app/application.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/services.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::testing {

class utility_on_temporary_machine {
public:
    explicit utility_on_temporary_machine(const std::filesystem::path& distribution);

    void start() { ui.start(startup_form_name); }
    // The Linux path of a folder on the machine's drive C:.
    std::filesystem::path drive_c() const { return temporary_.drive_c(); }
    std::filesystem::path machine_folder() const { return temporary_.folder(); }

private:
    sandbox::testing::temporary_machine temporary_;
    // Entered before the machine is opened.
    sandbox::testing::working_folder in_distribution_;

public:
    sandbox::sandbox_services machine;
    common shared;
    qt::qt_front_end screen;
    forms ui{screen};
};

}  // namespace quendo::testing
