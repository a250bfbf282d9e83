// The whole utility on the Qt front end over a fresh sandbox machine in a temporary
// folder, started from a distribution folder that is also its working folder, as the
// run command starts it. The user's own machine is never touched.
#pragma once

#include <filesystem>

#include "app/application.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/services.h"

namespace quendo::testing {

class utility_on_temporary_machine {
public:
    explicit utility_on_temporary_machine(const std::filesystem::path& distribution);
    ~utility_on_temporary_machine();
    utility_on_temporary_machine(const utility_on_temporary_machine&) = delete;
    utility_on_temporary_machine& operator=(const utility_on_temporary_machine&) = delete;

    void start() { ui.start(startup_form_name); }
    // The Linux path of a folder on the machine's drive C:.
    std::filesystem::path drive_c() const { return machine_folder_ / "drive_c"; }

private:
    std::filesystem::path temporary_;
    std::filesystem::path machine_folder_;
    std::filesystem::path previous_working_folder_;

public:
    sandbox::machine_services machine;
    common shared;
    qt::qt_front_end screen;
    forms ui{screen};
};

}  // namespace quendo::testing
