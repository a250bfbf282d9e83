// A fresh sandbox machine in a temporary folder, removed afterwards, with the
// programs of its system folder linked to the emulator this build made. For tests
// that need a real machine: link the target quendo_sandbox_testing.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sandbox/services.h"

namespace quendo::sandbox::testing {

class temporary_machine {
public:
    // `program_folder` plays the folder of the running utility (app_folder); by
    // default the temporary folder's "dist".
    temporary_machine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendo-test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "dist");
    }
    ~temporary_machine() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    temporary_machine(const temporary_machine&) = delete;
    temporary_machine& operator=(const temporary_machine&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder() const { return root_ / "machine"; }
    std::filesystem::path drive_c() const { return folder() / "drive_c"; }
    std::filesystem::path dist() const { return root_ / "dist"; }
    static std::filesystem::path emulator() { return QUENDO_WINCMD; }

    // The platform operations over this machine, for a utility started from `program_folder`.
    sandbox_services services(const std::filesystem::path& program_folder) const {
        return sandbox_services(folder(), program_folder, emulator());
    }
    sandbox_services services() const { return services(dist()); }

private:
    std::filesystem::path root_;
};

// Makes `folder` the working folder of the process while it lives.
class working_folder {
public:
    explicit working_folder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~working_folder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }
    working_folder(const working_folder&) = delete;
    working_folder& operator=(const working_folder&) = delete;

private:
    std::filesystem::path saved_;
};

}  // namespace quendo::sandbox::testing
