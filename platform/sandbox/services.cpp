#include "platform/sandbox/services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/clock_text.h"
#include "platform/program_to_start.h"
#include "platform/wildcard.h"
#include "platform/sandbox/automation_objects.h"
#include "platform/sandbox/environment_file.h"
#include "platform/sandbox/file_in_use.h"
#include "platform/sandbox/beneath.h"
#include "platform/sandbox/folder_reading.h"
#include "platform/sandbox/own_files.h"
#include "platform/sandbox/process.h"
#include "platform/sandbox/run_lock.h"
#include "platform/sandbox/shell_link.h"
#include "platform/sandbox/system_errors.h"

namespace quendo::sandbox {

namespace fs = std::filesystem;

key_path settings_key(const text& app, const text& section) {
    text path = u"HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\" + app;
    if (!section.empty()) path += u"\\" + section;
    auto key = parse_key_path(path);
    if (!key || app.empty()) raise(error_number::invalid_argument);
    return *key;
}

sandbox_services::sandbox_services(fs::path machine_folder, fs::path program_folder,
                                   std::optional<fs::path> emulator)
    : machine_(machine_folder), program_folder_(fs::absolute(program_folder)) {
    for (const auto& name : machine_.paths().to_windows(program_folder_).names)
        if (!nameable_on_windows(name))
            throw unnameable_folder("this folder's path cannot be named on Windows: " +
                                    program_folder_.string());
    prepare_machine(machine_.folder());
    link_emulator(machine_.folder(), emulator.value_or(program_folder_ / emulator_name));
    environment_ = read_environment(machine_.environment_file());
}

text sandbox_services::env_entry(long n) {
    if (n < 1 || n > static_cast<long>(environment_.size())) return {};
    return environment_[static_cast<std::size_t>(n - 1)];
}

text sandbox_services::env_value(const text& name) { return environment_value(environment_, name); }

namespace {

// A level missing, or a file in a folder's place.
bool missing_on_the_way(int error) { return error == ENOENT || error == ENOTDIR || error == EINVAL; }

// The folder a Windows path names, opened for reading, with the drive's rule; -1 when
// there is no such folder. A link or a mount is refused, and a folder that is there but
// cannot be read fails.
int open_machine_folder(const machine& on, const text& folder, resolution& how) {
    const located at = on.locate(folder);
    refuse_crossings(at);
    how = at.how;
    if (!at.reached()) {
        if (missing_on_the_way(at.error)) return -1;
        raise_system_error(at.error);
    }
    if (at.what != located::kind::folder) return -1;
    const int descriptor = at.open(O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        if (is_crossing(errno)) refuse_crossing(at.level, errno);
        raise_system_error(errno);
    }
    return descriptor;
}

}  // namespace

bool sandbox_services::path_exists(const text& path) {
    const auto absolute = machine_.paths().absolute(path);
    if (!absolute) return false;
    const located at = machine_.locate(*absolute);
    refuse_crossings(at);
    if (!at.reached()) return false;
    switch (at.what) {
        case located::kind::missing: return false;
        case located::kind::folder: return true;
        default: return !absolute->names_folder;
    }
}

path_state sandbox_services::examine_path(const text& path) {
    const auto absolute = machine_.paths().absolute(path);
    // A drive the machine does not have holds nothing.
    if (!absolute) return path_state::absent;
    // Each level is looked at itself: a link is one on every drive.
    const located at = machine_.locate(*absolute, true);
    if (!at.reached()) {
        if (is_crossing(at.error)) return path_state::linked;
        return at.error == ENOENT || at.error == ENOTDIR ? path_state::absent : path_state::unknown;
    }
    switch (at.what) {
        case located::kind::missing: return path_state::absent;
        case located::kind::link:
        case located::kind::mount: return path_state::linked;
        default: return path_state::present;
    }
}

void sandbox_services::make_folder(const text& path) {
    const auto absolute = machine_.paths().absolute(path);
    if (!absolute) raise(error_number::path_not_found);
    const located at = machine_.locate(*absolute);
    refuse_crossings(at);
    if (!at.reached()) {
        // What is missing is a folder above it: Windows says the path is not found.
        if (missing_on_the_way(at.error)) raise(error_number::path_not_found);
        raise_system_error(at.error);
    }
    if (at.what != located::kind::missing || at.name.empty()) raise(error_number::path_file_access);
    if (::mkdirat(at.folder.get(), at.name.c_str(), 0755) == 0) return;
    if (errno == ENOENT) raise(error_number::path_not_found);
    raise_last_error();
}

void sandbox_services::delete_matching(const text& pattern) {
    // Named rather than bound: the lambda below reads the pattern, and clang 14 (the
    // fuzzer's compiler) cannot capture a structured binding.
    auto split = split_last_name(pattern);
    text& folder_text = split.first;
    const text& name_pattern = split.second;
    if (name_pattern.empty()) raise(error_number::file_not_found);
    if (folder_text.empty()) folder_text = u".";
    resolution how;
    const descriptor folder(open_machine_folder(machine_, folder_text, how));
    if (folder.get() < 0) raise(error_number::path_not_found);
    const bool followed = how == resolution::followed;
    // Files only: a link (on the Linux side, one to a file goes, never the file) or a
    // folder is no match.
    std::vector<std::string> matching;
    int error = 0;
    const bool whole = read_names(folder.get(), [&](std::string_view name, unsigned char) {
        const std::string found(name);
        const auto status = status_at(folder.get(), found.c_str(), followed);
        if (!status) {
            if (errno != ENOENT) error = errno;
            return;
        }
        if (S_ISREG(status->mode) && matches_wildcard(from_utf8(name), name_pattern))
            matching.push_back(found);
    });
    if (!whole || error != 0) raise_system_error(whole ? error : errno);
    if (matching.empty()) raise(error_number::file_not_found);
    bool refused = false;
    for (const auto& file : matching) {
        // A read-only file is not deleted by this operation.
        const auto status = status_at(folder.get(), file.c_str(), followed);
        if (!status || (status->mode & 0222) == 0 || ::unlinkat(folder.get(), file.c_str(), 0) != 0)
            refused = true;
    }
    if (refused) raise(error_number::path_file_access);
}

namespace {

// Unlinks each symbolic link in the open folder `fd` (which this closes) and in the
// folders beneath it, entered by the one resolver; a mount (a folder bound from the same
// file system too), a link that stays and a folder that cannot be read are added to
// `left` (named below `windows_folder`). The listing's own type tells a plain file, a
// link and a folder apart without a look at each; the folder's subfolders are entered
// once it is read, so that a deep tree holds one listing at a time.
void remove_links_beneath(int fd, const text& windows_folder, std::vector<text>& left) {
    const descriptor folder(fd);
    const auto path = [&](std::string_view name) { return windows_folder + u"\\" + from_utf8(name); };
    std::vector<std::string> subfolders;
    const bool whole = read_names(fd, [&](std::string_view name, unsigned char type) {
        const std::string entry(name);
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                left.push_back(path(name));
                return;
            }
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_LNK) {
            if (::unlinkat(fd, entry.c_str(), 0) != 0) left.push_back(path(name));
        } else if (type == DT_DIR) {
            subfolders.push_back(entry);
        }
    });
    if (!whole) left.push_back(windows_folder);
    for (const auto& name : subfolders) {
        const int inner = open_at(fd, name, O_RDONLY | O_DIRECTORY, resolution::beneath);
        if (inner < 0)
            left.push_back(path(name));  // a mount point, or a folder that cannot be opened
        else
            remove_links_beneath(inner, path(name), left);
    }
}

}  // namespace

std::vector<text> sandbox_services::remove_links_within(const text& folder) {
    switch (examine_path(folder)) {
        case path_state::absent: return {};
        case path_state::present: break;
        default: return {folder};
    }
    resolution how;
    const int descriptor = open_machine_folder(machine_, folder, how);
    // A file: the interpreter's rd refuses it anyway.
    if (descriptor < 0) return {};
    std::vector<text> left;
    const text windows_folder = folder.ends_with(u'\\') ? folder.substr(0, folder.size() - 1) : folder;
    remove_links_beneath(descriptor, windows_folder, left);
    return left;
}

write_obstacle sandbox_services::obstacle_to_writing(const text& path) {
    const located at = machine_.locate(path);
    if (!at.reached()) return at.error == EACCES ? write_obstacle::no_access : write_obstacle::none;
    if (at.what == located::kind::folder) return write_obstacle::folder;
    if (at.what != located::kind::file) return write_obstacle::none;
    // As the emulator's copy writes a file over: a read-only one is replaced (/r), another
    // one only when this account may write it; the replacement takes its place in the
    // folder, which must let it.
    const bool read_only = (at.status.mode & 0222) == 0;
    if ((!read_only && ::faccessat(at.folder.get(), at.name.c_str(), W_OK, AT_EACCESS) != 0) ||
        ::faccessat(at.folder.get(), ".", W_OK, AT_EACCESS) != 0)
        return write_obstacle::no_access;
    const descriptor file(at.open(O_RDONLY | O_NONBLOCK));
    if (file.get() < 0) return errno == EACCES ? write_obstacle::no_access : write_obstacle::none;
    return held_without_sharing(file.get()) ? write_obstacle::in_use : write_obstacle::none;
}

std::optional<std::vector<folder_entry>> sandbox_services::folder_contents(const text& folder) {
    resolution how;
    const int descriptor = open_machine_folder(machine_, folder, how);
    if (descriptor < 0) return std::nullopt;
    return read_folder(descriptor, how);
}

std::unique_ptr<folder_handle> sandbox_services::open_folder(const text& folder) {
    resolution how;
    const int descriptor = open_machine_folder(machine_, folder, how);
    if (descriptor < 0) return nullptr;
    return std::make_unique<held_folder>(descriptor, how);
}

fs::path sandbox_services::program_of(const text& command) {
    auto not_found = [&]() -> fs::path {
        log_command(machine_.commands_log(), command, "not found");
        raise(error_number::file_not_found);
    };
    const text program = program_to_start(command, u"C:\\WINDOWS\\system32");
    if (program.empty()) return not_found();
    const auto absolute = machine_.paths().absolute(program);
    if (!absolute || absolute->names_folder) return not_found();
    const located at = machine_.locate(*absolute);
    if (!at.reached() && is_crossing(at.error)) {
        log_command(machine_.commands_log(), command, "not started");
        refuse_crossings(at);
    }
    if (!at.reached()) return not_found();
    switch (at.what) {
        case located::kind::file: return at.linux_path;
        // The machine's own programs are links to the emulator: a program is started as
        // Linux starts it, through its link.
        case located::kind::link: {
            const auto status = status_at(at.folder.get(), at.name.c_str(), true);
            if (status && S_ISREG(status->mode)) return at.linux_path;
            return not_found();
        }
        case located::kind::mount:
            log_command(machine_.commands_log(), command, "not started");
            refuse_crossings(at);
            return not_found();
        default: return not_found();
    }
}

void sandbox_services::check_program(const text& command) { program_of(command); }

std::unique_ptr<process> sandbox_services::run_hidden(const text& command) {
    const fs::path executable = program_of(command);
    auto log = log_command(machine_.commands_log(), command, "started");
    return start_program(executable, split_command_line(command).arguments, machine_.folder(),
                         std::move(log));
}

std::unique_ptr<process> sandbox_services::run_watched(const text& command, const text& folder,
                                                       std::chrono::seconds stall_bound) {
    const fs::path executable = program_of(command);
    // The folder, and the machine's tmp/, where the emulator writes a file that replaces
    // another before it takes its place.
    std::vector<descriptor> folders;
    resolution how;
    folders.emplace_back(open_machine_folder(machine_, folder, how));
    folders.emplace_back(machine_.open_temporary_folder());
    std::erase_if(folders, [](const descriptor& d) { return d.get() < 0; });
    auto log = log_command(machine_.commands_log(), command, "started");
    return start_program(executable, split_command_line(command).arguments, machine_.folder(), std::move(log),
                         stall_watch{std::move(folders), stall_bound});
}

class sandbox_services::store_settling_lock : public machine_lock {
public:
    explicit store_settling_lock(sandbox_services& os) : os_(os), lock_(os.machine_.run_lock_file()) {}
    // A destructor cannot fail the run, which has its own error to show: a disk that
    // refuses the write is reported on the error output.
    ~store_settling_lock() override {
        try {
            release();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quendo-setup: %s\n", e.what());
        }
    }
    bool take_within(std::chrono::milliseconds timeout) override {
        held_ = lock_.take_within(timeout);
        if (held_) os_.defer_store_writing();
        return held_;
    }
    void take() override {
        lock_.take();
        held_ = true;
        os_.defer_store_writing();
    }
    // The run's record is on disk before the next run may read it, and before the run's
    // outcome is shown.
    void release() override {
        if (!std::exchange(held_, false)) return;
        try {
            os_.write_store_to_disk();
        } catch (...) {
            lock_.release();
            throw;
        }
        lock_.release();
    }

private:
    sandbox_services& os_;
    sandbox_run_lock lock_;
    bool held_ = false;
};

std::unique_ptr<machine_lock> sandbox_services::run_lock() {
    return std::make_unique<store_settling_lock>(*this);
}

void sandbox_services::defer_store_writing() {
    deferring_store_writing_ = true;
    if (registry_) registry_->defer_writing();
}

void sandbox_services::write_store_to_disk() {
    if (!deferring_store_writing_) return;
    deferring_store_writing_ = false;
    if (registry_) registry_->write_to_disk();
}

registry& sandbox_services::store() {
    if (!registry_) {
        registry_.emplace(machine_.registry_file());
        if (deferring_store_writing_) registry_->defer_writing();
    }
    return *registry_;
}

void sandbox_services::settings_save(const text& app, const text& section, const text& key,
                                     const text& value) {
    if (section.empty() || key.empty()) raise(error_number::invalid_argument);
    store().set_value(settings_key(app, section), key, value);
}

bool sandbox_services::registered_as_server(const text& class_id, const text& file) {
    (void)class_id;  // the machine's regsvr32 records files, not the classes they serve
    const located at = machine_.locate(file);
    if (!at.reached() || at.what != located::kind::file) return false;
    // Named as regsvr32 named it: the names of the entries that are there, as stored.
    const text name = to_text(machine_.paths().to_windows(at.linux_path));
    const auto registered = store().values(*parse_key_path(registered_servers_key));
    if (!registered) return false;
    for (const auto& value : *registered)
        if (equal_ignoring_case(value.name, name)) return true;
    return false;
}

std::optional<settings_pairs> sandbox_services::settings_read_all(const text& app, const text& section) {
    if (section.empty()) raise(error_number::invalid_argument);
    const auto values = store().values(settings_key(app, section));
    // A section without values gives nothing either: there is no pair to number.
    if (!values || values->empty()) return std::nullopt;
    settings_pairs pairs;
    for (const auto& v : *values) pairs.emplace_back(v.name, v.data);
    return pairs;
}

void sandbox_services::settings_delete(const text& app, const text& section) {
    if (section.empty()) raise(error_number::invalid_argument);
    if (!store().delete_key(settings_key(app, section))) raise(error_number::invalid_argument);
}

void sandbox_services::settings_delete(const text& app) {
    if (!store().delete_key(settings_key(app))) raise(error_number::invalid_argument);
}

void sandbox_services::settings_delete_key(const text& app, const text& section, const text& key) {
    if (section.empty()) raise(error_number::invalid_argument);
    if (!store().delete_value(settings_key(app, section), key)) raise(error_number::invalid_argument);
}

text sandbox_services::system_folder() { return u"C:\\WINDOWS\\system32"; }

text sandbox_services::app_folder() {
    text folder = to_text(machine_.paths().to_windows(program_folder_));
    if (folder.back() == u'\\') folder.pop_back();
    return folder;
}

text sandbox_services::date_text() { return quendo::date_text(local_clock()); }

text sandbox_services::time_text() { return quendo::time_text(local_clock()); }

std::unique_ptr<shell_object> sandbox_services::create_shell_object() {
    return std::make_unique<sandbox_shell>(machine_, environment_value(environment_, u"USERPROFILE"),
                                           environment_value(environment_, u"ALLUSERSPROFILE"));
}

std::unique_ptr<file_system_object> sandbox_services::create_file_system_object() {
    return std::make_unique<sandbox_file_system>(machine_);
}

}  // namespace quendo::sandbox
