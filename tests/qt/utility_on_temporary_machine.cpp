#include "tests/qt/utility_on_temporary_machine.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace quendo::testing {

namespace {

std::filesystem::path make_temporary_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendo-qt-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Runs before the machine is opened: the working folder is the distribution folder.
std::filesystem::path enter(const std::filesystem::path& folder) {
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    return previous;
}

}  // namespace

utility_on_temporary_machine::utility_on_temporary_machine(const std::filesystem::path& distribution)
    : temporary_(make_temporary_folder()),
      machine_folder_(temporary_ / "machine"),
      previous_working_folder_(enter(distribution)),
      machine(machine_folder_, distribution) {
    define_forms(ui, machine, shared);
}

utility_on_temporary_machine::~utility_on_temporary_machine() {
    std::error_code ignored;
    std::filesystem::current_path(previous_working_folder_, ignored);
    std::filesystem::remove_all(temporary_, ignored);
}

}  // namespace quendo::testing
