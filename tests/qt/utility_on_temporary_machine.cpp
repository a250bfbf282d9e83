/*
 * Members are built in declaration order: the temporary folder, then the working folder is
 * entered, then the machine is opened; the forms are defined last.
 */
#include "tests/qt/utility_on_temporary_machine.h"

namespace quendo::testing {

utility_on_temporary_machine::utility_on_temporary_machine(const std::filesystem::path& distribution)
    : in_distribution_(distribution), machine(temporary_.folder(), distribution) {
    define_forms(ui, machine, shared);
}

}  // namespace quendo::testing
