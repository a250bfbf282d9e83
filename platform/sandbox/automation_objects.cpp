#include "platform/sandbox/automation_objects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sandbox/own_files.h"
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
    const located at = machine_.locate(*link_path);
    if (!at.reached() && is_crossing(at.error)) refuse_crossings(at);
    if (!at.reached()) raise(error_number::path_not_found);
    // A link in the shortcut's place is replaced, never written through; a mount is not.
    if (at.what == located::kind::mount) refuse_crossings(at);

    shell_link contents;
    contents.target = to_text(*target_path);
    contents.icon_location = icon;
    contents.show_command = static_cast<std::uint32_t>(window_style.value_or(1));
    if (target_path->names_folder) contents.file_attributes = file_attribute_directory;
    // What is known of the target, where it can be looked at by the drive's rule.
    if (const located target_at = machine_.locate(*target_path);
        target_at.reached() &&
        (target_at.what == located::kind::file || target_at.what == located::kind::folder)) {
        const auto& st = target_at.status;
        const bool folder = target_at.what == located::kind::folder;
        contents.file_attributes = folder ? file_attribute_directory : file_attribute_archive;
        contents.write_time = filetime(st.written.tv_sec, st.written.tv_nsec);
        contents.creation_time = filetime(st.changed.tv_sec, st.changed.tv_nsec);
        contents.access_time = filetime(st.accessed.tv_sec, st.accessed.tv_nsec);
        if (!folder) contents.file_size = static_cast<std::uint32_t>(st.size);
    }

    // Written in the machine's temporary folder and renamed over: a shortcut of the same
    // name is replaced whole, and a save that dies half way leaves nothing on the desktop
    // (where no removal would ever match it).
    const descriptor temporary(machine_.open_temporary_folder());
    if (temporary.get() < 0) {
        if (is_crossing(errno)) refuse_link(machine_.temporary_folder(), errno);
        raise_last_error();
    }
    if (const int error = write_whole_file(temporary.get(), at.folder.get(), at.name,
                                           shell_link_bytes(contents), existing_file::replaced))
        raise_system_error(error);
}

text sandbox_shell::shortcut_target(const text& link) {
    const located at = machine_.locate(link);
    if (!at.reached() || at.what != located::kind::file) return {};
    const descriptor file(at.open(O_RDONLY));
    if (file.get() < 0) return {};
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(file.get(), buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    return shell_link_target(bytes);
}

sandbox_file_system::sandbox_file_system(const machine& m) : machine_(m) {}

namespace {

// The file a path names, looked up by the drive's rule; nothing when there is none. A
// link or a mount on the machine's own drive is refused.
std::optional<located> file_of(const machine& m, const text& path) {
    const auto absolute = m.paths().absolute(path);
    if (!absolute || absolute->names_folder) return std::nullopt;
    located at = m.locate(*absolute);
    refuse_crossings(at);
    if (!at.reached() || at.what != located::kind::file) return std::nullopt;
    return at;
}

}  // namespace

bool sandbox_file_system::FileExists(const text& path) { return file_of(machine_, path).has_value(); }

void sandbox_file_system::DeleteFile(const text& path, bool force) {
    const auto file = file_of(machine_, path);
    if (!file) raise(error_number::file_not_found);
    if (!force && (file->status.mode & 0222) == 0) raise(error_number::permission_denied);
    if (::unlinkat(file->folder.get(), file->name.c_str(), 0) != 0) raise_last_error();
}

}  // namespace quendo::sandbox
