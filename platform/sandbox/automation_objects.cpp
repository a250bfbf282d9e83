#include "platform/sandbox/automation_objects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sandbox/file_status.h"
#include "platform/sandbox/shell_link.h"
#include "platform/sandbox/system_errors.h"
#include "platform/sandbox/whole_file.h"

namespace quendo::sandbox {

sandbox_shell::sandbox_shell(const machine& m, text user_profile, text all_users_profile)
    : machine_(m), user_profile_(std::move(user_profile)), all_users_profile_(std::move(all_users_profile)) {}

text sandbox_shell::desktop_folder() { return user_profile_ + u"\\桌面"; }

text sandbox_shell::all_users_desktop_folder() { return all_users_profile_ + u"\\桌面"; }

text sandbox_shell::common_programs_folder() {
    return u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序";
}

void sandbox_shell::save_shortcut(const text& link, const text& target, const text& icon,
                                  std::optional<int> window_style) {
    if (!ends_with_ignoring_case(link, u".lnk")) raise(error_number::invalid_argument);
    const auto link_path = machine_.paths().absolute(link);
    const auto target_path = machine_.paths().absolute(target);
    // The link file counts a path's characters in 16 bits; no Windows path is that long.
    constexpr std::size_t longest_path = 32767;
    if (!link_path || link_path->names_folder || !target_path || target.size() > longest_path ||
        icon.size() > longest_path)
        raise(error_number::invalid_argument);
    const auto link_file = machine_.paths().to_linux(*link_path);
    struct stat st;
    if (!link_file || !stat_of(link_file->parent_path(), st) || !S_ISDIR(st.st_mode))
        raise(error_number::path_not_found);

    shell_link contents;
    contents.target = to_text(*target_path);
    contents.icon_location = icon;
    contents.show_command = static_cast<std::uint32_t>(window_style.value_or(1));
    if (target_path->names_folder) contents.file_attributes = file_attribute_directory;
    if (const auto target_file = machine_.paths().to_linux(*target_path);
        target_file && stat_of(*target_file, st)) {
        contents.file_attributes = S_ISDIR(st.st_mode) ? file_attribute_directory : file_attribute_archive;
        contents.creation_time = filetime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
        contents.access_time = filetime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
        contents.write_time = filetime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode)) contents.file_size = static_cast<std::uint32_t>(st.st_size);
    }

    // Written in the machine's temporary folder and renamed over: a shortcut of the same
    // name is replaced whole, and a save that dies half way leaves nothing on the desktop
    // (where no removal would ever match it).
    if (const int error = write_whole_file(*link_file, shell_link_bytes(contents),
                                           machine_.temporary_folder(), existing_file::replaced))
        raise_system_error(error);
}

text sandbox_shell::shortcut_target(const text& link) {
    const auto absolute = machine_.paths().absolute(link);
    const auto file = absolute ? machine_.paths().to_linux(*absolute) : std::nullopt;
    if (!file) return {};
    const int fd = ::open(file->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return shell_link_target(bytes);
}

sandbox_file_system::sandbox_file_system(const machine& m) : machine_(m) {}

bool sandbox_file_system::FileExists(const text& path) {
    const auto absolute = machine_.paths().absolute(path);
    if (!absolute || absolute->names_folder) return false;
    const auto file = machine_.paths().to_linux(*absolute);
    struct stat st;
    return file && stat_of(*file, st) && S_ISREG(st.st_mode);
}

void sandbox_file_system::DeleteFile(const text& path, bool force) {
    if (!FileExists(path)) raise(error_number::file_not_found);
    const auto file = *machine_.paths().to_linux(path);
    struct stat st;
    if (!stat_of(file, st)) raise(error_number::file_not_found);
    if (!force && (st.st_mode & 0222) == 0) raise(error_number::permission_denied);
    if (::unlink(file.c_str()) != 0) raise_last_error();
}

}  // namespace quendo::sandbox
