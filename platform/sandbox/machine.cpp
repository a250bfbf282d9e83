#include "platform/sandbox/machine.h"

#include <cstdlib>

#include "platform/run_time_error.h"
#include "platform/sandbox/environment_file.h"
#include "platform/sandbox/whole_file.h"

namespace quendo::sandbox {

namespace fs = std::filesystem;

namespace {

constexpr const char16_t* default_folders[] = {
    u"C:\\WINDOWS\\system32",
    u"C:\\Program Files\\Common Files",
    u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序",
    u"C:\\Documents and Settings\\All Users\\桌面",
    u"C:\\Documents and Settings\\setup\\桌面",
};

constexpr const char* emulated_programs[] = {"cmd.exe", "regsvr32.exe", "reg.exe"};

// Writes a file that does not exist yet, whole or not at all: never over one that
// appeared meanwhile.
void write_new_file(const fs::path& file, std::string_view contents) {
    if (write_whole_file(file, contents, file.parent_path(), existing_file::kept) != 0)
        raise(error_number::path_file_access);
}

}  // namespace

fs::path default_machine_folder() {
    if (const char* set = std::getenv("QUENDO_MACHINE"); set && *set) return set;
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = fs::path(home) / ".local" / "share";
    else
        data = fs::current_path() / ".local" / "share";
    return data / "quendo-setup" / "machine";
}

machine::machine(fs::path folder) : folder_(fs::absolute(folder)), paths_(folder_) {}

fs::path machine::system_folder() const { return *paths_.to_linux(u"C:\\WINDOWS\\system32"); }

void prepare_machine(const fs::path& machine_folder) {
    std::error_code ec;
    fs::create_directories(machine_folder / "drive_c", ec);
    if (ec) raise(error_number::path_file_access);
    const machine m(machine_folder);
    fs::create_directories(m.temporary_folder(), ec);
    if (ec) raise(error_number::path_file_access);
    for (const char16_t* folder : default_folders) {
        fs::create_directories(*m.paths().to_linux(folder), ec);
        if (ec) raise(error_number::path_file_access);
    }
    if (!fs::exists(m.environment_file())) write_new_file(m.environment_file(), default_environment());
}

void link_emulator(const fs::path& machine_folder, const fs::path& emulator) {
    const machine m(machine_folder);
    const fs::path target = fs::absolute(emulator);
    const bool emulator_there = fs::exists(target);
    for (const char* name : emulated_programs) {
        const fs::path link =
            find_entry(m.system_folder(), from_utf8(name)).value_or(m.system_folder() / name);
        std::error_code ec;
        const auto status = fs::symlink_status(link, ec);
        if (fs::exists(status) && !fs::is_symlink(status)) continue;  // a user's own file
        if (fs::is_symlink(status)) {
            const auto points_to = fs::read_symlink(link, ec);
            if (points_to == target || (!emulator_there && fs::exists(link))) continue;
        }
        // A new link replaces the old one in one step.
        const fs::path temporary = temporary_name(link, link.parent_path());
        fs::remove(temporary, ec);
        fs::create_symlink(target, temporary, ec);
        if (!ec) fs::rename(temporary, link, ec);
        if (ec) fs::remove(temporary, ec);
    }
}

}  // namespace quendo::sandbox
