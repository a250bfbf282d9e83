/*
 * Maps the sandbox machine's Windows paths onto open descriptors and Linux paths, and prepares the
 * machine folder. locate starts from the machine folder's descriptor for C: or from the Linux root
 * for Z:. It first tries to open the folders above the last name as written in one step, and only
 * when that fails walks them level by level with find_name. It returns a located holding the open
 * parent folder, the last name as found and that name's kind. make_folders, linux_path_of,
 * prepare_machine and link_emulator all build on locate. The machine descriptor is opened on first
 * use and kept in a mutable member, so const methods share it.
 */
#include "platform/sandbox/machine.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <linux/limits.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/run_time_error.h"
#include "platform/sandbox/environment_file.h"
#include "platform/sandbox/whole_file.h"

namespace quendo::sandbox {

namespace fs = std::filesystem;

namespace {

// Made by prepare_machine when missing; a path stopped by a link or a mount is skipped rather than
// failing the preparation.
constexpr const char16_t* default_folders[] = {
    u"C:\\WINDOWS\\system32",
    u"C:\\Program Files\\Common Files",
    u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序",
    u"C:\\Documents and Settings\\All Users\\桌面",
    u"C:\\Documents and Settings\\setup\\桌面",
};

// Looked up in system32 without regard to case; each name found or missing becomes a link to the
// emulator.
constexpr const char* emulated_programs[] = {"cmd.exe", "regsvr32.exe", "reg.exe"};

// The Windows path of the first `levels` names of `path`.
text level_text(const windows_path& path, std::size_t levels) {
    // Zero levels gives the drive root alone; C:\A\B with levels 1 gives C:\A.
    windows_path level{
        path.drive, {path.names.begin(), path.names.begin() + static_cast<long>(levels)}, true};
    return to_text(level);
}

// What the drive's rule finds at the last name of an open folder.
located::kind kind_of(located& at, const std::optional<place>& folder_place) {
    // On C: status_at does not follow, so a link reports itself as a link; on Z: it follows, so a
    // link shows its target and a dangling link yields no status.
    const bool followed = at.how == resolution::followed;
    const auto status = status_at(at.folder.get(), at.name.c_str(), followed);
    if (!status) return located::kind::missing;  // on Z:, a link to nothing
    if (S_ISLNK(status->mode)) return located::kind::link;
    // The mount check runs only when a place is given, which happens only on C:.
    if (folder_place && !same_place(*folder_place, status->where)) return located::kind::mount;
    // status is stored only for entries that are neither links nor mounts, so a refused entry
    // leaves it untouched.
    at.status = *status;
    if (S_ISDIR(status->mode)) return located::kind::folder;
    if (S_ISREG(status->mode)) return located::kind::file;
    return located::kind::other;
}

}  // namespace

fs::path default_machine_folder() {
    // A set, non-empty QUENDO_MACHINE wins. XDG_DATA_HOME counts only when it is absolute; after
    // that comes HOME, then the working folder.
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

// folder_ is declared before paths_, so paths_ already receives the absolute path.
machine::machine(fs::path folder) : folder_(fs::absolute(folder)), paths_(folder_) {}

int machine::descriptor() const {
    // A failed open stores -1, so the next call tries again; O_PATH makes the descriptor serve
    // only as an anchor for the *at calls.
    if (descriptor_.get() < 0)
        descriptor_ = sandbox::descriptor(::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return descriptor_.get();
}

int machine::open_temporary_folder() const {
    const int folder = descriptor();
    if (folder < 0) return -1;
    // Beneath resolution, so a link or mount named tmp gives -1.
    return open_at(folder, "tmp", O_RDONLY | O_DIRECTORY, resolution::beneath);
}

located machine::locate(text_view path) const {
    // When the text names no place, level keeps the raw text so an error message can still name
    // it.
    const auto absolute = paths_.absolute(path);
    if (!absolute) {
        located out;
        out.error = EINVAL;
        out.level = text(path);
        return out;
    }
    return locate(*absolute);
}

located machine::locate(const windows_path& path, bool no_links_anywhere) const {
    located out;
    const bool own = path.drive == u'C';
    out.how = own ? resolution::beneath : no_links_anywhere ? resolution::no_links : resolution::followed;
    // Records the error and the path of the first `levels` names: stop(ENOENT, 2) on C:\A\B\C sets
    // level to C:\A\B.
    const auto stop = [&](int error, std::size_t levels) -> located {
        out.error = error;
        out.level = level_text(path, levels);
        return std::move(out);
    };
    // Only C: and Z: exist; any other drive is missing at its root.
    if (!own && path.drive != u'Z') return stop(ENOENT, 0);
    // On C: no Linux root is opened, because the machine descriptor is the base.
    const sandbox::descriptor linux_root(own ? -1 : ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const int base = own ? descriptor() : linux_root.get();
    if (base < 0) return stop(errno, 0);
    const std::string root = own ? "drive_c" : ".";
    fs::path linux_path = own ? paths_.drive_c() : fs::path("/");

    // The folders above the last name, as written: one look when they are there so.
    const std::size_t above = path.names.empty() ? 0 : path.names.size() - 1;
    std::string as_written = own ? root : std::string();
    for (std::size_t i = 0; i < above; ++i) {
        if (!as_written.empty()) as_written += '/';
        as_written += to_utf8(path.names[i]);
    }
    if (as_written.empty()) as_written = root;
    // This succeeds only when every level exists in the written case and passes the drive's rule.
    // On failure the slow walk runs, which finds the exact level and errno to report.
    out.folder = sandbox::descriptor(open_at(base, as_written, O_PATH | O_DIRECTORY, out.how));
    if (out.folder.get() >= 0) {
        for (std::size_t i = 0; i < above; ++i) linux_path /= to_utf8(path.names[i]);
    } else {
        // Level by level, each name in any case, to find the names and the level that stops.
        out.folder = sandbox::descriptor(open_at(base, root, O_PATH | O_DIRECTORY, out.how));
        if (out.folder.get() < 0) return stop(errno, 0);
        for (std::size_t i = 0; i < above; ++i) {
            int error = 0;
            const auto found = find_name(out.folder.get(), to_utf8(path.names[i]), error);
            // find_name leaves the error at 0 when the name is simply absent, which is reported as
            // ENOENT at that level.
            if (!found) return stop(error != 0 ? error : ENOENT, i + 1);
            sandbox::descriptor next(open_at(out.folder.get(), *found, O_PATH | O_DIRECTORY, out.how));
            if (next.get() < 0) return stop(errno, i + 1);
            out.folder = std::move(next);
            // Tracks the depth reached, so a stop returns the last folder found and make_folders
            // resumes from it.
            out.levels = i + 1;
            linux_path /= *found;
        }
    }
    out.levels = above;
    out.linux_path = linux_path;
    out.level = to_text(path);
    // A root has no last name: the folder itself is the entry, and name stays empty so
    // located::open opens ".".
    if (path.names.empty()) {
        out.what = located::kind::folder;
        if (const auto status = status_at(out.folder.get(), "", false)) out.status = *status;
        return out;
    }
    int error = 0;
    const std::string last = to_utf8(path.names.back());
    const auto found = find_name(out.folder.get(), last, error);
    // Only a failure to look in the folder stops here; an absent last name leaves `what` as
    // missing and keeps the name in the case given.
    if (error != 0) return stop(error, path.names.size());
    out.name = found.value_or(last);
    out.linux_path /= out.name;
    if (found) {
        std::optional<place> folder_place;
        // On C: the folder's own place is taken so kind_of can tell an entry on another mount; on
        // Z: mounts are crossed freely.
        if (own) {
            const auto status = status_at(out.folder.get(), "", false);
            if (!status) return stop(errno, above);
            folder_place = status->where;
        }
        out.what = kind_of(out, folder_place);
    }
    return out;
}

int machine::make_folders(const windows_path& path, text& stopped_at, bool* made) const {
    if (made) *made = false;
    located at = locate(path);
    // ENOENT means a folder above is missing and can be made; ELOOP, EXDEV, EACCES and the like
    // stop here.
    if (!at.reached() && at.error != ENOENT) {
        stopped_at = at.level;
        errno = at.error;
        return -1;
    }
    // When reached, only the last name may need making. Otherwise the walk resumes at the depth
    // found: for C:\A\B\C with only C:\A present, from is 1, making B and then C.
    const std::size_t from = at.reached() ? path.names.size() - (path.names.empty() ? 0 : 1) : at.levels;
    if (at.reached()) {
        switch (at.what) {
            case located::kind::folder: {
                const int opened = at.open(O_RDONLY | O_DIRECTORY);
                if (opened < 0) stopped_at = to_text(path);
                return opened;
            }
            // A missing last name falls through to mkdirat below.
            case located::kind::missing: break;
            default:
                stopped_at = to_text(path);
                // A link gives ELOOP, a mount EXDEV, and a file or other entry ENOTDIR;
                // prepare_machine tolerates the first two.
                errno = at.what == located::kind::link    ? ELOOP
                        : at.what == located::kind::mount ? EXDEV
                                                          : ENOTDIR;
                return -1;
        }
    }
    // From the last folder found, the missing names one by one.
    sandbox::descriptor folder = std::move(at.folder);
    for (std::size_t i = from; i < path.names.size(); ++i) {
        const bool last = i + 1 == path.names.size();
        std::string name = to_utf8(path.names[i]);
        // The first level made after a reached lookup uses the name as located found or kept it.
        if (i == from && at.reached()) name = at.name;
        const bool now = ::mkdirat(folder.get(), name.c_str(), 0755) == 0;
        // EEXIST is accepted, for example when another process made the folder meanwhile; the
        // open_at that follows still applies the drive's rule.
        if (!now && errno != EEXIST) {
            stopped_at = level_text(path, i + 1);
            return -1;
        }
        // made reports only whether the final folder was created by this call.
        if (last && made) *made = now;
        sandbox::descriptor next(
            open_at(folder.get(), name, last ? O_RDONLY | O_DIRECTORY : O_PATH | O_DIRECTORY, at.how));
        if (next.get() < 0) {
            stopped_at = level_text(path, i + 1);
            return -1;
        }
        folder = std::move(next);
    }
    // The caller owns the returned descriptor and must close it.
    return folder.release();
}

std::optional<fs::path> machine::linux_path_of(text_view path) const {
    const located at = locate(path);
    if (at.error == EINVAL) return std::nullopt;
    if (at.reached()) return at.linux_path;
    // Below the level that stopped the way, the names as given.
    const auto absolute = paths_.absolute(path);
    fs::path out = absolute->drive == u'C' ? paths_.drive_c() : fs::path("/");
    for (const auto& name : absolute->names) out /= to_utf8(name);
    return out;
}

void prepare_machine(const fs::path& machine_folder) {
    std::error_code ec;
    // The machine folder itself is made through its path as named, links included.
    fs::create_directories(machine_folder, ec);
    if (ec) raise(error_number::path_file_access);
    const machine m(machine_folder);
    const int folder = m.descriptor();
    if (folder < 0) raise(error_number::path_file_access);
    // Made directly in the machine folder; an existing entry is left as it is.
    for (const char* own : {"drive_c", "tmp"})
        if (::mkdirat(folder, own, 0755) != 0 && errno != EEXIST) raise(error_number::path_file_access);
    for (const char16_t* path : default_folders) {
        text stopped_at;
        const int made = m.make_folders(*absolute_path(path, {}), stopped_at);
        // The made folder is not needed here, so its descriptor is closed at once.
        if (made >= 0)
            ::close(made);
        else if (errno != ELOOP && errno != EXDEV)
            raise(error_number::path_file_access);
    }
    // What a process killed while it wrote a file left in tmp/ is cleared.
    const descriptor temporary(m.open_temporary_folder());
    if (temporary.get() >= 0) clear_abandoned_temporaries(temporary.get());
    struct stat st;
    // Any existing entry named environment, even a link, leaves the file alone, as does any lookup
    // error other than ENOENT.
    if (::fstatat(folder, "environment", &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return;
    // Written whole, and never over one that appeared meanwhile.
    if (temporary.get() < 0 || write_whole_file(temporary.get(), folder, "environment", default_environment(),
                                                existing_file::kept) != 0)
        raise(error_number::path_file_access);
}

void link_emulator(const fs::path& machine_folder, const fs::path& emulator) {
    const machine m(machine_folder);
    const located system = m.locate(*absolute_path(u"C:\\WINDOWS\\system32", {}));
    // Does nothing unless system32 is reached and is a real folder.
    if (!system.reached() || system.what != located::kind::folder) return;
    const descriptor folder(system.open(O_PATH | O_DIRECTORY));
    if (folder.get() < 0) return;
    const fs::path target = fs::absolute(emulator);
    const bool emulator_there = fs::exists(target);
    for (const char* program : emulated_programs) {
        int error = 0;
        // An existing entry keeps its case; otherwise the plain program name is used.
        const std::string name = find_name(folder.get(), program, error).value_or(program);
        if (error != 0) continue;
        struct stat st;
        const bool there = ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && !S_ISLNK(st.st_mode)) continue;  // a user's own file
        if (there) {
            std::vector<char> points_to(PATH_MAX + 1);
            const ssize_t n = ::readlinkat(folder.get(), name.c_str(), points_to.data(), points_to.size());
            const bool resolves = ::fstatat(folder.get(), name.c_str(), &st, 0) == 0;
            // A link whose text equals target is kept. When the emulator does not exist, any link
            // that still resolves is kept too; every other link is replaced.
            if (n >= 0 && (fs::path(std::string(points_to.data(), static_cast<std::size_t>(n))) == target ||
                           (!emulator_there && resolves)))
                continue;
        }
        // A new link replaces the old one in one step.
        std::random_device random;
        // The random name in the same folder lets renameat swap the link in atomically; if
        // symlinkat fails, this program is skipped.
        const std::string temporary = ".~link-" + std::to_string(random()) + std::to_string(random());
        if (::symlinkat(target.c_str(), folder.get(), temporary.c_str()) != 0) continue;
        // If the rename fails, the temporary link is removed so none is left behind.
        if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
            ::unlinkat(folder.get(), temporary.c_str(), 0);
    }
}

}  // namespace quendo::sandbox
